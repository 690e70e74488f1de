"""A stand-in for the vendor's web site on 127.0.0.1: the version announcement and the setup
program, whole or cut short."""
import http.server
import threading

ANNOUNCEMENT = "/Soft/Korvelind/LastVersion.txt"
SETUP = "/Soft/Korvelind/setup-Korvelind.exe"


class VendorSite:
    def __init__(self, setup_body):
        self.version = "2.2\n"
        self.setup_body = setup_body
        self.cut_short = False
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):  # noqa: N802 - the name http.server calls
                if self.path == ANNOUNCEMENT:
                    self._send(site.version.encode())
                elif self.path == SETUP:
                    self._send(site.setup_body, cut_short=site.cut_short)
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
