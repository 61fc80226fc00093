#pragma once

#include "mail/TMSMTPSettings.h"
#include "settings/TMApplicationPropManager.h"

namespace orlo {

// The mail client's settings from the options' SMTP group. The password is the one held in
// memory by the options (loaded from the password store), never one read from a file.
inline TSMTPSettings SMTPSettingsFromOptions(const TTMApplicationPropManager& options)
{
    return {.Host = options.GetSMTPHost(),
            .Port = options.GetSMTPPort(),
            .User = options.GetSMTPUser(),
            .Password = options.GetSMTPPassword(),
            .Type = options.GetSMTPType(),
            .SenderEMail = options.GetSMTPSenderEMail(),
            .SenderName = options.GetSMTPSenderName(),
            .CAFile = options.GetSMTPCAFile()};
}

} // namespace orlo
