/*
 * Turns the values edited in a filter row's pop-up into the one-line text that the row shows.
 * Period and comparison captions are looked up by their stored number. The date object picks its
 * text by mode, and the check list object joins the captions of its checked entries. Numbers
 * outside the caption tables give an empty string instead of reading past the array.
 */
#include "controllers/filters/FilterDataObjects.h"

#include <QStringList>

namespace orlo {

namespace {
const char* const PeriodCaptions[DatePeriodCount] = {"Yesterday",  "Today",     "Tomorrow",   "Last Week",
                                                     "Last Month", "Last Year", "This Week",  "This Month",
                                                     "This Year",  "Next Week", "Next Month", "Next Year"};
const char* const OperatorCaptions[DateOperatorCount] = {"equal",         "doesn't equal", "less",
                                                         "less or equal", "greater",       "greater or equal"};
} // namespace

QString DatePeriodCaption(int relative)
{
    return relative >= 0 && relative < DatePeriodCount ? QString::fromLatin1(PeriodCaptions[relative]) : QString();
}

QString DateOperatorCaption(int op)
{
    return op >= 0 && op < DateOperatorCount ? QString::fromLatin1(OperatorCaptions[op]) : QString();
}

QString EmptyDateCaption()
{
    return QStringLiteral("Empty date");
}

TTMDateFilterDataObject::TTMDateFilterDataObject(TDateTime today, const ITMLocale& locale)
    : DateEnd(today), DateBegin(today), DateOne(today), locale_(locale)
{}

// Mode 1 shows the period, 2 the comparison and one date, and 3 the range. Any other mode returns
// an empty string, without the empty-date suffix. Example: Mode 2 with Operator 4 gives "greater "
// followed by DateOne in the locale's short form.
QString TTMDateFilterDataObject::ToString() const
{
    const auto date = [this](TDateTime value) { return QString::fromStdString(locale_.ShortDate(value)); };
    QString text;
    switch (Mode) {
    case 1:
        text = DatePeriodCaption(Relative);
        break;
    case 2:
        text = DateOperatorCaption(Operator) + ' ' + date(DateOne);
        break;
    case 3:
        text = date(DateBegin) + QStringLiteral(" - ") + date(DateEnd);
        break;
    default:
        return {};
    }
    // Only modes 1 to 3 reach this line. Mode 1 with Relative 1 and ShowDateNull set gives
    // "Today+Empty date".
    if (ShowDateNull)
        text += '+' + EmptyDateCaption();
    return text;
}

QString TTMArrayFilterDataObject::ToString() const
{
    QStringList checked;
    for (const auto& item : items_)
        if (item->Checked)
            checked << item->Caption;
    // An empty list never reads "All", because the condition needs at least one item. Three of
    // three checked gives "All"; two of three gives those two captions joined by ",".
    if (!items_.empty() && checked.size() == static_cast<qsizetype>(items_.size()))
        return QStringLiteral("All");
    return checked.join(',');
}

TTMArrayFilterDataObjectItem& TTMArrayFilterDataObject::AddItem(const QString& caption, const QString& key,
                                                                int imageIndex)
{
    // Each item has its own heap allocation, so the returned reference stays valid when later
    // calls grow the vector.
    auto item = std::make_unique<TTMArrayFilterDataObjectItem>();
    item->Caption = caption;
    item->Key = key;
    item->ImageIndex = imageIndex;
    items_.push_back(std::move(item));
    return *items_.back();
}

void TTMArrayFilterDataObject::SetAllChecked(bool checked)
{
    for (auto& item : items_)
        item->Checked = checked;
}

} // namespace orlo
