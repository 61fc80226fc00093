#pragma once

#include <QIcon>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "model/core/TMServices.h"
#include "widgets/popup/ITMDataObjectToString.h"

namespace orlo {

// The captions of the relative periods (0 "Yesterday" ... 11 "Next Year") and of the
// comparisons with one date (0 "equal" ... 5 "greater or equal"); empty out of range.
QString DatePeriodCaption(int relative);
QString DateOperatorCaption(int op);
inline constexpr int DatePeriodCount = 12;
inline constexpr int DateOperatorCount = 6;
// The caption added to a date condition's text when tasks without a date pass too.
QString EmptyDateCaption();

// What the date editor of a filter row edits: the mode and the values of every mode, so that
// switching modes keeps what was typed for the others.
class TTMDateFilterDataObject : public ITMDataObjectToString {
public:
    // The dates start at `today`; `locale` writes them in the short date form.
    TTMDateFilterDataObject(TDateTime today, const ITMLocale& locale);

    // "" for no condition; the period; the comparison and the date; the range "begin - end";
    // then "+Empty date" when tasks without a date pass too.
    QString ToString() const override;

    TDateTime DateEnd;
    std::uint8_t Operator = 0;
    TDateTime DateBegin;
    std::uint8_t Relative = 1; // "Today"
    TDateTime DateOne;
    std::uint8_t Mode = 0; // TTMDateFilterMode
    bool ShowDateNull = false;
    bool ShowDateNullVisible = true;

private:
    const ITMLocale& locale_;
};

class TTMArrayFilterDataObjectItem {
public:
    QString Caption;
    QString Key;
    bool Checked = false;
    int ImageIndex = -1;
};

// What the check list of a filter row edits: the entries with their check marks and images.
class TTMArrayFilterDataObject : public ITMDataObjectToString {
public:
    // The checked captions joined by ","; "All" when every entry is checked.
    QString ToString() const override;

    TTMArrayFilterDataObjectItem& AddItem(const QString& caption, const QString& key, int imageIndex = -1);
    std::size_t Count() const { return items_.size(); }
    TTMArrayFilterDataObjectItem& Item(std::size_t index) const { return *items_.at(index); }
    void SetAllChecked(bool checked);

    // Not owned.
    const QList<QIcon>* Images = nullptr;

private:
    std::vector<std::unique_ptr<TTMArrayFilterDataObjectItem>> items_;
};

} // namespace orlo
