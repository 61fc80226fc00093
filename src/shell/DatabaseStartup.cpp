#include "shell/DatabaseStartup.h"

#include "model/core/TMFacade.h"
#include "settings/TMApplicationPropManager.h"
#include "storage/DatabaseFile.h"

namespace orlo {
namespace {

constexpr const char* ReadError = "Error while reading file.";

void CreateDatabase(TTMFacade& facade, const std::string& databaseFile)
{
    if (!TDatabaseFile::CreateEmpty(databaseFile))
        return;
    try {
        facade.SetStream(std::make_unique<TDatabaseFile>(databaseFile, TDatabaseFile::TAccess::ReadWrite));
        facade.Save();
    } catch (const std::exception&) {
        // Opening below reports what is wrong with the file.
    }
    facade.SetStream(nullptr);
}

} // namespace

bool OpenDatabase(TTMFacade& facade, TTMApplicationPropManager& options, const std::string& databaseFile)
{
    options.SetDatabaseName(databaseFile);
    options.SaveSettings();
    try {
        CreateDatabase(facade, databaseFile);
        facade.SetStream(std::make_unique<TDatabaseFile>(databaseFile, TDatabaseFile::TAccess::ReadWrite));
        return true;
    } catch (const EDatabaseLocked& locked) {
        facade.GetServices().Prompt.Error(locked.what());
    } catch (const std::exception&) {
        facade.GetServices().Prompt.Error(ReadError);
    }
    facade.SetStream(nullptr);
    return false;
}

} // namespace orlo
