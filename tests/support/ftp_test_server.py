#!/usr/bin/python3
"""An FTP server on a free loopback port for the upload tests.

Usage: ftp_test_server.py ROOT PORTFILE LOGFILE MODE USER PASSWORD [CERTFILE]

MODE is "plain" (FTP only), "tls" (explicit TLS required on the control and data
connections; a self-signed certificate for 127.0.0.1 is written to CERTFILE) or "tls-elsewhere"
(the same, with a certificate that names another host only). The chosen port
is written to PORTFILE once the server listens; every connection adds a line to LOGFILE.
The server ends when the process that started it ends.
"""
import logging
import os
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


class HandshakingDataHandler(TLS_DTPHandler):
    """A TLS data connection whose client starts the handshake before the transfer command.

    pyftpdlib closes a data connection that turns readable before a transfer starts; a TLS
    client hello does that, so the connection is kept while its handshake runs.
    """

    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


def make_certificate(path, name, alt_names):
    from OpenSSL import crypto
    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.get_subject().CN = name
    cert.set_serial_number(int.from_bytes(os.urandom(8), "big"))
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(86400)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"subjectAltName", False, alt_names),
    ])
    cert.sign(key, "sha256")
    with open(path, "wb") as out:
        out.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
        out.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))


def main():
    logging.basicConfig(level=logging.WARNING)
    root, port_file, log_file, mode, user, password = sys.argv[1:7]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    if mode in ("tls", "tls-elsewhere"):
        cert_file = sys.argv[7]
        if mode == "tls":
            make_certificate(cert_file, "127.0.0.1", b"IP:127.0.0.1, DNS:localhost")
        else:
            make_certificate(cert_file, "elsewhere.example", b"DNS:elsewhere.example")
        handler = TLS_FTPHandler
        handler.certfile = cert_file
        handler.dtp_handler = HandshakingDataHandler
        handler.tls_control_required = True
        handler.tls_data_required = True
    else:
        handler = FTPHandler
    handler.auth_failed_timeout = 0
    handler.authorizer = authorizer

    class LoggingHandler(handler):
        def on_connect(self):
            with open(log_file, "a") as log:
                log.write("connect\n")

    server = FTPServer(("127.0.0.1", 0), LoggingHandler)
    port = server.socket.getsockname()[1]
    with open(port_file + ".part", "w") as out:
        out.write(str(port))
    os.rename(port_file + ".part", port_file)

    parent = os.getppid()

    def watch_parent():
        while os.getppid() == parent:
            time.sleep(0.2)
        os._exit(0)

    threading.Thread(target=watch_parent, daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
