#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QMenu;

namespace orlo {

class TTMApplicationPropManager;

// How a database file of the history pop-up is shown: a path of up to 45 characters whole, a
// longer one as "... " followed by its last 46 characters, so that the end of the path (the
// file's own name) always shows.
QString ShortenHistoryPath(const QString& path);

// Called with the full file name of the history entry the user chose.
using TOpenHistoryFile = std::function<void(const std::string& fileName)>;

// Replaces the menu's entries with one entry per file of `history`, in list order. Each entry
// shows the shortened path (its "&" doubled so that it is not read as a mnemonic) and the full
// path as its tip.
void FillFileHistoryMenu(QMenu& menu, const std::vector<std::string>& history, const TOpenHistoryFile& open);

// Rebuilds the menu from the options' history each time it is about to open.
void BindFileHistoryMenu(QMenu& menu, const TTMApplicationPropManager& options, TOpenHistoryFile open);

} // namespace orlo
