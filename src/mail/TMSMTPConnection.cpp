/*
 * Wraps one libcurl easy handle as an SMTP session whose connection libcurl reuses from one send
 * to the next. The constructor initialises libcurl once per process and creates the handle.
 * TSession::Configure then sets the URL, timeouts, TLS rules, login and callbacks on it. Each Send
 * sets the envelope, the header list and a single text part for one message, then runs the
 * transfer. TSession owns the handle together with everything the handle points at, and its
 * callbacks report the connection and read the shared cancel flag.
 */
#include "mail/TMSMTPConnection.h"

#include "mail/TMMailError.h"

#include <curl/curl.h>

#include <mutex>
#include <new>

namespace orlo {

namespace {

// One deleter for all four libcurl resource kinds, chosen by overload, so each unique_ptr alias
// frees its resource with the matching cleanup call.
struct TCurlFree {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
using TCurlHandle = std::unique_ptr<CURL, TCurlFree>;
using TCurlUrl = std::unique_ptr<CURLU, TCurlFree>;
using TCurlList = std::unique_ptr<curl_slist, TCurlFree>;
using TCurlMime = std::unique_ptr<curl_mime, TCurlFree>;

void InitCurlOnce()
{
    static std::once_flag once;
    // If the init throws, call_once leaves the flag unset, so the next connection tries again.
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw EMailError("The mail library could not be initialised.");
    });
}

void Check(CURLcode code)
{
    // Out of memory is raised as std::bad_alloc, kept apart from the mail errors that carry
    // libcurl's message.
    if (code == CURLE_OUT_OF_MEMORY)
        throw std::bad_alloc();
    if (code != CURLE_OK)
        throw EMailError(curl_easy_strerror(code));
}

void Append(TCurlList& list, const std::string& line)
{
    // curl_slist_append returns the list's head, or null with the old list left intact. For an
    // existing list, that head is the same pointer, so release and reset only move ownership and
    // free nothing.
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (grown == nullptr)
        throw std::bad_alloc();
    (void)list.release();
    list.reset(grown);
}

std::string HostAndPort(const TSMTPSettings& settings)
{
    return settings.Host + ":" + std::to_string(settings.Port);
}

// IPv6 literals stand in brackets in a URL.
std::string UrlHost(const std::string& host)
{
    // front() needs a non-empty host, and SetUrl throws on an empty one first. "fe80::1" becomes
    // "[fe80::1]", while "[::1]" stays as it is.
    if (host.find(':') != std::string::npos && host.front() != '[')
        return "[" + host + "]";
    return host;
}

} // namespace

// The URL, error buffer, lists and callback data the handle points at all live here, so they stay
// valid for as long as the handle.
struct TTMSMTPConnection::TSession {
    TSMTPSettings Settings;
    TProgress Progress;
    // Null when no cancel flag was given; OnProgress then never aborts.
    const std::atomic<bool>* Cancel = nullptr;
    bool Connected = false;
    bool Failed = false; // the next message connects anew
    char Error[CURL_ERROR_SIZE] = {};
    TCurlUrl Url;
    // The current message's lists: the handle refers to them until the next message is set.
    TCurlList Recipients;
    TCurlList Headers;
    TCurlMime Mime;
    TCurlHandle Handle; // declared last, so it is cleaned up (and the session ended) first

    void Report(const std::string& text) const
    {
        if (Progress)
            Progress(text);
    }

    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        // Returning 1 makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which Send turns into
        // the "cancelled" error.
        const auto* session = static_cast<const TSession*>(self);
        return session->Cancel != nullptr && session->Cancel->load() ? 1 : 0;
    }

    // Called once the connection is ready for a message (greeting, TLS and login done).
    static int OnReady(void* self, char*, char*, int, int)
    {
        auto* session = static_cast<TSession*>(self);
        // Reports "Connected" only on the first message of a connection; Send clears the flag
        // after a failure, so a new connection reports again.
        if (!session->Connected) {
            session->Connected = true;
            session->Report("Connected");
        }
        return CURL_PREREQFUNC_OK;
    }

    void Configure();
    void SetUrl();
};

void TTMSMTPConnection::TSession::SetUrl()
{
    if (Settings.Host.empty())
        throw EMailError("No SMTP host is set.");
    if (Settings.Port <= 0 || Settings.Port > 65535)
        throw EMailError("The SMTP port " + std::to_string(Settings.Port) + " is not valid.");
    Url.reset(curl_url());
    if (!Url)
        throw std::bad_alloc();
    // With the default settings, port 465 gets the smtps scheme and TLS from the first byte. Any
    // other port gets smtp and leaves TLS to CURLOPT_USE_SSL.
    const bool implicitTLS = Settings.Port == Settings.ImplicitTLSPort;
    const std::string port = std::to_string(Settings.Port);
    // Setting the parts through the URL API lets a malformed host fail here, before any transfer
    // starts.
    if (curl_url_set(Url.get(), CURLUPART_SCHEME, implicitTLS ? "smtps" : "smtp", 0) != CURLUE_OK ||
        curl_url_set(Url.get(), CURLUPART_HOST, UrlHost(Settings.Host).c_str(), 0) != CURLUE_OK ||
        curl_url_set(Url.get(), CURLUPART_PORT, port.c_str(), 0) != CURLUE_OK)
        throw EMailError("The SMTP host \"" + Settings.Host + "\" is not a valid host name.");
    // The handle keeps referring to Url, which is why the URL lives in the session.
    Check(curl_easy_setopt(Handle.get(), CURLOPT_CURLU, Url.get()));
}

void TTMSMTPConnection::TSession::Configure()
{
    CURL* h = Handle.get();
    // Type 1 tries STARTTLS and carries on in clear text when the server lacks it. Type 2 fails
    // the transfer unless TLS is set up. An unknown type throws before any option is set.
    long useTLS = CURLUSESSL_NONE;
    switch (Settings.Type) {
    case SMTPTypeNone:
        useTLS = CURLUSESSL_NONE;
        break;
    case SMTPTypeLogin:
        useTLS = CURLUSESSL_TRY;
        break;
    case SMTPTypeLoginTLS:
        useTLS = CURLUSESSL_ALL;
        break;
    default:
        throw EMailError("The SMTP authentication type " + std::to_string(Settings.Type) + " is not known.");
    }
    SetUrl();
    Check(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps"));
    Check(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L)); // signals would reach other threads
    // Error is a session member, so it outlives every transfer that writes into it.
    Check(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, Error));
    Check(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, Settings.ConnectTimeoutSeconds));
    Check(curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, Settings.ResponseTimeoutSeconds));
    // A server that stops reading the message in mid-transfer.
    Check(curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L));
    // With a limit of 1 byte per second, a transfer slower than that for ResponseTimeoutSeconds
    // (60 by default) is aborted.
    Check(curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, Settings.ResponseTimeoutSeconds));

    Check(curl_easy_setopt(h, CURLOPT_USE_SSL, useTLS));
    Check(curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2)));
    Check(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
    Check(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    // Replaces only the default CA file; the system's CA folder (CAPATH) stays in use, so the
    // extra bundle adds to the system's CA certificates.
    if (!Settings.CAFile.empty())
        Check(curl_easy_setopt(h, CURLOPT_CAINFO, Settings.CAFile.c_str()));
    // Type 0 gives libcurl no credentials, so there is no login to send.
    if (Settings.Type != SMTPTypeNone) {
        Check(curl_easy_setopt(h, CURLOPT_USERNAME, Settings.User.c_str()));
        Check(curl_easy_setopt(h, CURLOPT_PASSWORD, Settings.Password.c_str()));
    }

    // The transfer-info callback runs only with progress switched on, and that callback is the
    // only place where Cancel is read.
    Check(curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L));
    Check(curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &TSession::OnProgress));
    Check(curl_easy_setopt(h, CURLOPT_XFERINFODATA, this));
    Check(curl_easy_setopt(h, CURLOPT_PREREQFUNCTION, &TSession::OnReady));
    Check(curl_easy_setopt(h, CURLOPT_PREREQDATA, this));
}

TTMSMTPConnection::TTMSMTPConnection(const TSMTPSettings& settings, TProgress progress, const std::atomic<bool>* cancel)
    : session_(std::make_unique<TSession>())
{
    InitCurlOnce();
    session_->Settings = settings;
    session_->Progress = std::move(progress);
    session_->Cancel = cancel;
    // The handle must exist before Configure, which writes every option into it.
    session_->Handle.reset(curl_easy_init());
    if (!session_->Handle)
        throw EMailError("The mail library could not be initialised.");
    session_->Configure();
    // Only announced here; the actual connect happens in the first Send's transfer.
    session_->Report("Connecting to " + HostAndPort(settings) + "...");
}

TTMSMTPConnection::~TTMSMTPConnection() = default;

void TTMSMTPConnection::Send(const TTMBuiltMail& mail)
{
    TSession& s = *session_;
    CURL* h = s.Handle.get();

    // The lists are built as locals and moved into the session after the options point at them.
    // The move frees the previous message's lists.
    TCurlList recipients;
    // Every entry becomes an envelope recipient, whether or not the header fields name it.
    for (const std::string& address : mail.EnvelopeTo)
        Append(recipients, "<" + address + ">");
    TCurlList headers;
    for (const std::string& header : mail.Headers)
        Append(headers, header);

    TCurlMime mime(curl_mime_init(h));
    // A failed curl_mime_init leaves part null as well, so one check covers both failures.
    curl_mimepart* part = mime ? curl_mime_addpart(mime.get()) : nullptr;
    if (part == nullptr)
        throw std::bad_alloc();
    TCurlList partHeaders;
    Append(partHeaders, "Content-Disposition: inline");
    Check(curl_mime_data(part, mail.Body.data(), mail.Body.size()));
    Check(curl_mime_type(part, "text/plain; charset=UTF-8"));
    Check(curl_mime_encoder(part, mail.BodyIs7Bit ? "7bit" : "quoted-printable"));
    // With 1, the part takes ownership of the list, so partHeaders must give it up or it would be
    // freed twice.
    Check(curl_mime_headers(part, partHeaders.get(), 1));
    (void)partHeaders.release(); // the part owns them now

    const std::string from = "<" + mail.EnvelopeFrom + ">";
    Check(curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.c_str()));
    Check(curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get()));
    Check(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get())); // the message's header fields
    Check(curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get()));
    s.Recipients = std::move(recipients);
    s.Headers = std::move(headers);
    s.Mime = std::move(mime);

    // After a failure, the next attempt announces the reconnect before OnReady reports
    // "Connected". The first Send skips this, since the constructor already announced it.
    if (!s.Connected && s.Failed)
        s.Report("Connecting to " + HostAndPort(s.Settings) + "...");
    // Cleared so that an earlier transfer's message is never reported for this one.
    s.Error[0] = '\0';
    const CURLcode result = curl_easy_perform(h);
    if (result == CURLE_OK)
        return;
    s.Connected = false;
    s.Failed = true;
    if (result == CURLE_ABORTED_BY_CALLBACK)
        throw EMailError("Sending was cancelled.");
    // libcurl's error buffer usually holds the server's own detail; the generic code text is the
    // fallback.
    throw EMailError(s.Error[0] != '\0' ? std::string(s.Error) : std::string(curl_easy_strerror(result)));
}

} // namespace orlo
