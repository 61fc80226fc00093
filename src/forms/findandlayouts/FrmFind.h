#pragma once

#include <string>
#include <vector>

#include "controllers/search/TaskSearch.h"
#include "widgets/dialogs/FrmBase.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace orlo {

// "Find Tasks": the searched text with a drop-down of the ten most recent texts, "Search in
// note" and the scope. The recent texts, the scope, the note flag and the last searched text
// are kept in the dialog's settings file, section "State".
class TFrmFind : public TFrmBase {
    Q_OBJECT
public:
    static constexpr std::size_t RecentLimit = 10;

    explicit TFrmFind(QWidget* parent = nullptr);

    // Reads the kept state and shows `param`'s text (the last searched text when it is empty).
    void SetParam(const TFindTaskParam& param);
    // The chosen text, scope and note flag.
    TFindTaskParam Param() const;
    const std::vector<std::string>& RecentTexts() const { return recent_; }

    QComboBox* TextBox() const { return text_; }
    QCheckBox* InNoteBox() const { return inNote_; }
    QPushButton* OkButton() const { return ok_; }
    void SetScope(std::int32_t scope);

    // Shows the dialog modally over `param`; true with the chosen parameters on "Ok".
    static bool Execute(TFindTaskParam& param, QWidget* parent = nullptr);

public slots:
    void accept() override;

protected:
    void RestorePlacement(QSettings& settings) override;
    void StorePlacement(QSettings& settings) override;

private:
    void ShowRecent();

    QComboBox* text_;
    QCheckBox* inNote_;
    QButtonGroup* scope_;
    QPushButton* ok_;
    std::vector<std::string> recent_;
    std::string lastText_;
};

} // namespace orlo
