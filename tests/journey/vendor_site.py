"""A stand-in for the vendor's web site on 127.0.0.1: the version announcement and the setup
program, whole or cut short or changed on the way, with its signature made by
scripts/sign-setup.sh with the test key (the key test builds carry)."""
import http.server
import os
import subprocess
import tempfile
import threading

ANNOUNCEMENT = "/Soft/Korvelind/LastVersion.txt"
SETUP = "/Soft/Korvelind/setup-Korvelind.exe"
SIGNATURE = SETUP + ".sig"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEST_KEY = os.path.join(ROOT, "tests", "updater", "signing", "test-private.pem")


def signature_of(body):
    """The signature the vendor publishes for `body`, made as the vendor makes it."""
    with tempfile.TemporaryDirectory() as folder:
        setup = os.path.join(folder, "setup-Korvelind.exe")
        with open(setup, "wb") as out:
            out.write(body)
        subprocess.run(["bash", os.path.join(ROOT, "scripts", "sign-setup.sh"), TEST_KEY, setup],
                       check=True, stdout=subprocess.DEVNULL)
        with open(setup + ".sig", "rb") as signature:
            return signature.read()


class VendorSite:
    def __init__(self, setup_body):
        self.version = "2.2\n"
        self.setup_body = setup_body
        self.signature = signature_of(setup_body)
        self.cut_short = False
        # Someone on the way hands over another program under the setup's name.
        self.tampered = False
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):  # noqa: N802 - the name http.server calls
                if self.path == ANNOUNCEMENT:
                    self._send(site.version.encode())
                elif self.path == SETUP:
                    body = site.setup_body
                    if site.tampered:
                        body = body.replace(b"echo started", b"echo tampered", 1)
                    self._send(body, cut_short=site.cut_short)
                elif self.path == SIGNATURE:
                    self._send(site.signature)
                else:
                    self.send_error(404)

            def _send(self, body, cut_short=False):
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Connection", "close")
                self.end_headers()
                # A body cut short: half of what was announced, then the connection closes.
                self.wfile.write(body[:len(body) // 2] if cut_short else body)
                self.wfile.flush()
                self.close_connection = True

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.host = "http://127.0.0.1:%d" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()
