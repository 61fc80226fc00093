/*
 * Shows the model's questions and messages as Qt message boxes. Each box is parented to the active
 * window and titled with ProductName, and the model's CR line separators are turned into real line
 * breaks first.
 */
#include "controllers/framework/QtUserPrompt.h"

#include <QApplication>
#include <QMessageBox>

#include "model/core/TMProduct.h"

namespace orlo {
namespace {

// CRLF is replaced before lone CRs, so a CRLF pair becomes one break rather than two.
QString Text(const std::string& text)
{
    // The model separates a confirmation from the item's name with a bare CR.
    return QString::fromStdString(text).replace("\r\n", "\n").replace('\r', '\n');
}

} // namespace

bool TQtUserPrompt::Question(const std::string& text)
{
    // No is the default button, and any answer other than Yes counts as false.
    return QMessageBox::question(QApplication::activeWindow(), ProductName, Text(text),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void TQtUserPrompt::Information(const std::string& text)
{
    QMessageBox::information(QApplication::activeWindow(), ProductName, Text(text));
}

void TQtUserPrompt::Warning(const std::string& text)
{
    QMessageBox::warning(QApplication::activeWindow(), ProductName, Text(text));
}

void TQtUserPrompt::Error(const std::string& text)
{
    QMessageBox::critical(QApplication::activeWindow(), ProductName, Text(text));
}

} // namespace orlo
