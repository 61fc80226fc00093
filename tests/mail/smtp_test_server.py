#!/usr/bin/python3
"""A real SMTP server on loopback for the mail tests.

Usage: smtp_test_server.py WORKDIR

Makes a test CA and server certificates in WORKDIR, then listens on free 127.0.0.1 ports:
  plain     no TLS; AUTH allowed without TLS
  starttls  STARTTLS offered and required; AUTH required
  implicit  TLS from the first byte (smtps); AUTH allowed
  badname   like starttls, with a certificate for another host name
and writes WORKDIR/ready.json with the ports and certificate paths once it accepts.
Every message received is written, decoded by Python's e-mail parser, to
WORKDIR/mail/NNNN.json (before the server acknowledges it). The credentials accepted come from
the environment variables SMTP_TEST_USER and SMTP_TEST_PASSWORD; the password is never written.
Stops on SIGTERM.
"""

import asyncio
import datetime
import email
import email.policy
import ipaddress
import itertools
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword
from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import NameOID


def write_atomically(path, text):
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def make_name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def make_ca(common_name):
    key = ec.generate_private_key(ec.SECP256R1())
    now = datetime.datetime.utcnow()
    cert = (x509.CertificateBuilder()
            .subject_name(make_name(common_name)).issuer_name(make_name(common_name))
            .public_key(key.public_key()).serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(days=1))
            .not_valid_after(now + datetime.timedelta(days=2))
            .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
            .add_extension(x509.KeyUsage(digital_signature=True, key_cert_sign=True, crl_sign=True,
                                         content_commitment=False, key_encipherment=False,
                                         data_encipherment=False, key_agreement=False,
                                         encipher_only=False, decipher_only=False), critical=True)
            .sign(key, hashes.SHA256()))
    return key, cert


def make_server_cert(ca_key, ca_cert, names, workdir, stem):
    key = ec.generate_private_key(ec.SECP256R1())
    now = datetime.datetime.utcnow()
    alt = [x509.DNSName(n) for n in names if not n[0].isdigit()]
    alt += [x509.IPAddress(ipaddress.ip_address(n)) for n in names if n[0].isdigit()]
    cert = (x509.CertificateBuilder()
            .subject_name(make_name(names[0])).issuer_name(ca_cert.subject)
            .public_key(key.public_key()).serial_number(x509.random_serial_number())
            .not_valid_before(now - datetime.timedelta(days=1))
            .not_valid_after(now + datetime.timedelta(days=2))
            .add_extension(x509.SubjectAlternativeName(alt), critical=False)
            .add_extension(x509.ExtendedKeyUsage([x509.oid.ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
            .sign(ca_key, hashes.SHA256()))
    cert_path = os.path.join(workdir, stem + ".pem")
    key_path = os.path.join(workdir, stem + "-key.pem")
    with open(cert_path, "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))
        f.write(ca_cert.public_bytes(serialization.Encoding.PEM))
    with open(key_path, "wb") as f:
        f.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                                  serialization.NoEncryption()))
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert_path, key_path)
    return context


def write_ca(cert, path):
    with open(path, "wb") as f:
        f.write(cert.public_bytes(serialization.Encoding.PEM))


class Recorder:
    """Writes each received message as JSON, numbered in arrival order."""

    def __init__(self, listener, maildir, counter, sessions):
        self.listener = listener
        self.maildir = maildir
        self.counter = counter
        self.sessions = sessions

    async def handle_DATA(self, server, session, envelope):
        if not hasattr(session, "number"):
            session.number = next(self.sessions)
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        part = message.get_body(preferencelist=("plain",))
        record = {
            "listener": self.listener,
            "session": session.number,
            "tls": self.listener == "implicit" or session.ssl is not None,
            "login": session.auth_data if session.authenticated else "",
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "raw": envelope.content.decode("latin-1"),
            "headers": {k.lower(): str(v) for k, v in message.items()},
            "header_names": [k for k, _ in message.items()],
            "body": part.get_content() if part is not None else None,
            "body_type": part.get_content_type() if part is not None else None,
            "body_charset": part.get_content_charset() if part is not None else None,
            "body_encoding": part.get("Content-Transfer-Encoding", "") if part is not None else None,
            "body_disposition": part.get("Content-Disposition", "") if part is not None else None,
        }
        number = next(self.counter)
        write_atomically(os.path.join(self.maildir, "%04d.json" % number), json.dumps(record))
        return "250 OK"


def authenticator(server, session, envelope, mechanism, auth_data):
    if not isinstance(auth_data, LoginPassword):
        return AuthResult(success=False, handled=False)
    user = auth_data.login.decode("utf-8", "replace")
    password = auth_data.password.decode("utf-8", "replace")
    ok = (user == os.environ.get("SMTP_TEST_USER", "")
          and password == os.environ.get("SMTP_TEST_PASSWORD", ""))
    return AuthResult(success=ok, handled=False, auth_data=user if ok else None)


async def main(workdir):
    maildir = os.path.join(workdir, "mail")
    os.makedirs(maildir, exist_ok=True)
    ca_key, ca_cert = make_ca("Orlotask Test CA")
    write_ca(ca_cert, os.path.join(workdir, "ca.pem"))
    _, other_ca = make_ca("Unrelated Test CA")
    write_ca(other_ca, os.path.join(workdir, "other-ca.pem"))
    good = make_server_cert(ca_key, ca_cert, ["localhost", "127.0.0.1"], workdir, "server")
    badname = make_server_cert(ca_key, ca_cert, ["mail.example.invalid"], workdir, "badname")

    counter = itertools.count(1)
    sessions = itertools.count(1)
    loop = asyncio.get_running_loop()

    def factory(listener, **options):
        recorder = Recorder(listener, maildir, counter, sessions)
        return lambda: SMTP(recorder, hostname="localhost", authenticator=authenticator,
                            loop=loop, **options)

    listeners = {
        "plain": (factory("plain", auth_require_tls=False), None),
        "starttls": (factory("starttls", tls_context=good, require_starttls=True,
                             auth_required=True), None),
        "implicit": (factory("implicit", auth_require_tls=False), good),
        "badname": (factory("badname", tls_context=badname, require_starttls=True), None),
    }
    ports = {}
    servers = []
    for name, (make_protocol, implicit_tls) in listeners.items():
        server = await loop.create_server(make_protocol, "127.0.0.1", 0, ssl=implicit_tls)
        servers.append(server)
        ports[name] = server.sockets[0].getsockname()[1]

    write_atomically(os.path.join(workdir, "ready.json"), json.dumps({
        "ports": ports,
        "ca": os.path.join(workdir, "ca.pem"),
        "other_ca": os.path.join(workdir, "other-ca.pem"),
        "maildir": maildir,
    }))
    await asyncio.Event().wait()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1]))
