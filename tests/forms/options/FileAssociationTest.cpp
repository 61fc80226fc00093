/*
 * Tests the desktop file association. Set writes a desktop entry and a MIME package for a target
 * under the user's data folder, and removes both when switched off. Both paths are derived from
 * the target's root, so each root gets files of its own. The fixture points XDG_DATA_HOME at a
 * temporary folder and empties PATH for one test, then restores both variables in TearDown.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "TestDoubles.h"
#include "platform/FileAssociation.h"

using namespace orlo;
using namespace orlo::test;

namespace {

// Gives empty bytes for a missing or unreadable file, so a check on a removed file fails as a
// plain mismatch rather than an error.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user's data folder and the search path of the cache tools point into a temporary
// folder for one test.
class FileAssociationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldData_ = qgetenv("XDG_DATA_HOME");
        oldPath_ = qgetenv("PATH");
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data_.Path().string()));
        qputenv("PATH", ""); // no cache tool runs into the folder while it is removed
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", oldData_);
        qputenv("PATH", oldPath_);
    }
    TTempDir data_;
    QByteArray oldData_, oldPath_;
};

} // namespace

TEST_F(FileAssociationTest, switchedOnItWritesTheEntryAndTheFileTypeAndSwitchedOffRemovesThem)
{
    // With the last field true, the Exec line wraps the program in env and sets ORLOTASK_HOME to
    // the root. With it false, as in the next test, the program runs directly. The program path
    // holds a space, so the checks also prove that it is quoted.
    const TFileAssociation::TTarget target{"Orlotask", "/opt/orlo task/orlotask", "/home/ann/Orlotask", true};
    const QString entry = TFileAssociation::DesktopEntryPath(target.Root);
    const QString mime = TFileAssociation::MimePackagePath(target.Root);
    EXPECT_TRUE(entry.startsWith(QString::fromStdString(data_.File("applications/"))));
    EXPECT_TRUE(mime.startsWith(QString::fromStdString(data_.File("mime/packages/"))));

    ASSERT_TRUE(TFileAssociation::Set(target, true));
    const QByteArray entryText = ReadAll(entry);
    EXPECT_TRUE(entryText.contains("MimeType=application/x-orlotask-database;\n"));
    EXPECT_TRUE(entryText.contains("Exec=env \"ORLOTASK_HOME=/home/ann/Orlotask\" \"/opt/orlo task/orlotask\" %f\n"));
    const QByteArray mimeText = ReadAll(mime);
    EXPECT_TRUE(mimeText.contains("<mime-type type=\"application/x-orlotask-database\">"));
    EXPECT_TRUE(mimeText.contains("<glob pattern=\"*.otdb\"/>"));
    // Set can be repeated: a second call succeeds and leaves the entry byte for byte as it was.
    EXPECT_TRUE(TFileAssociation::Set(target, true)); // again: nothing changes
    EXPECT_EQ(ReadAll(entry), entryText);

    // Another root registers files of its own.
    EXPECT_NE(TFileAssociation::DesktopEntryPath("/elsewhere"), entry);

    ASSERT_TRUE(TFileAssociation::Set(target, false));
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(QFileInfo::exists(mime));
    // Switching off when nothing is left to remove still reports success.
    EXPECT_TRUE(TFileAssociation::Set(target, false));
}

TEST_F(FileAssociationTest, aRootOfItsOwnStartsTheProgramWithoutAnEnvironment)
{
    const QByteArray text = TFileAssociation::DesktopEntryText({"Orlotask", "/usr/bin/orlotask", "/root", false});
    EXPECT_TRUE(text.contains("Exec=\"/usr/bin/orlotask\" %f\n"));
    EXPECT_TRUE(text.contains("NoDisplay=true"));
}
