/*
 * Runs one QtKeychain job per call and waits for it synchronously. Read, Write and Remove each
 * build a job parented to jobs_ under the service name and hand it to Run. Run waits for the job's
 * finished signal or the timeout, whichever comes first. It then turns the job's error code into a
 * TKeyringResult.
 */
#include "platform/TMQtKeychain.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace orlo {

TTMQtKeychain::TTMQtKeychain(QString service, std::chrono::milliseconds timeout)
    : service_(std::move(service)), timeout_(timeout)
{}

TKeyringResult TTMQtKeychain::Run(QKeychain::Job* job)
{
    // The job must outlive its finished signal so that its error and data can be read; it is
    // deleted further down, or given back to auto-delete on timeout.
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // a fallback would write the secret to a settings file

    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&finished, &loop] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(timeout_, &loop, &QEventLoop::quit);
    job->start();
    // The job may already have finished inside start(); exec() is then skipped, since nothing
    // would quit it.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!finished) {
        // Left to finish (and delete itself) in the background, or to go with jobs_.
        job->setAutoDelete(true);
        return {TKeyringStatus::Unavailable, {}, "The system keyring did not answer in time."};
    }
    TKeyringResult result;
    switch (job->error()) {
    case QKeychain::NoError:
        result.Status = TKeyringStatus::Ok;
        // Only read jobs carry a secret; write and remove jobs report their status alone.
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
            result.Value = read->textData().toStdString();
        break;
    case QKeychain::EntryNotFound:
        result.Status = TKeyringStatus::NotFound;
        break;
    default:
        result.Status = TKeyringStatus::Unavailable;
        result.Error = "The system keyring is not available (" + job->errorString().toStdString() + ").";
        break;
    }
    delete job;
    return result;
}

TKeyringResult TTMQtKeychain::Read(const std::string& key)
{
    auto* job = new QKeychain::ReadPasswordJob(service_, &jobs_);
    job->setKey(QString::fromStdString(key));
    return Run(job);
}

TKeyringResult TTMQtKeychain::Write(const std::string& key, const std::string& secret)
{
    auto* job = new QKeychain::WritePasswordJob(service_, &jobs_);
    job->setKey(QString::fromStdString(key));
    job->setTextData(QString::fromStdString(secret));
    return Run(job);
}

TKeyringResult TTMQtKeychain::Remove(const std::string& key)
{
    auto* job = new QKeychain::DeletePasswordJob(service_, &jobs_);
    job->setKey(QString::fromStdString(key));
    return Run(job);
}

} // namespace orlo
