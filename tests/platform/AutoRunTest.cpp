/*
 * Checks that TAutoRun writes one autostart entry per root under the XDG config directory. A
 * target with the environment flag set gets an Exec line that runs the program through env with
 * ORLOTASK_HOME. The test also shows how spaces and quotes are escaped, and that removing one
 * root's entry leaves the other in place.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "platform/AutoRun.h"

using namespace orlo;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(AutoRun, eachRootHasItsOwnEntryAndAnEnvironmentRootIsCarriedIntoIt)
{
    QTemporaryDir config;
    ::setenv("XDG_CONFIG_HOME", config.path().toUtf8().constData(), 1);
    const TAutoRun::TTarget fromEnvironment{"Orlotask", "/opt/o t/orlotask", "/home/u/my \"tasks\"", true};
    const TAutoRun::TTarget portable{"Orlotask", "/media/stick/orlotask", "/media/stick", false};
    ASSERT_TRUE(TAutoRun::Set(fromEnvironment, true));
    ASSERT_TRUE(TAutoRun::Set(portable, true));

    const QString first = TAutoRun::EntryPath("Orlotask", fromEnvironment.Root);
    const QString second = TAutoRun::EntryPath("Orlotask", portable.Root);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith(config.path() + "/autostart/Orlotask-"));
    EXPECT_EQ(ReadAll(first), TAutoRun::EntryText(fromEnvironment));
    // The executable path with a space is wrapped in quotes. Inside the ORLOTASK_HOME value, each
    // quote in the root appears as two backslashes followed by a quote.
    EXPECT_TRUE(
        ReadAll(first).contains("\nExec=env \"ORLOTASK_HOME=/home/u/my \\\\\"tasks\\\\\"\" \"/opt/o t/orlotask\"\n"))
        << ReadAll(first).constData();
    EXPECT_TRUE(ReadAll(second).contains("\nExec=\"/media/stick/orlotask\"\n")) << ReadAll(second).constData();

    // Turning it off for one root leaves the other's.
    ASSERT_TRUE(TAutoRun::Set(fromEnvironment, false));
    // Only the entry for the root that was switched off is deleted.
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    ::unsetenv("XDG_CONFIG_HOME");
}
