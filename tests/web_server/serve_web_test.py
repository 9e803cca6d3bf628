"""The page's server as a player's browser, a neighbour on the network and a
careless command line meet it: only its folder, compressed copies included;
Accept-Encoding by its q-values; idle connections closed and bounded; a bad
address or option answered, never a traceback."""
import http.client
import os
import socket
import subprocess
import sys
import tempfile
import unittest

SERVER = os.environ.get("SKY_SERVE_WEB", os.path.join(os.path.dirname(__file__), "../../scripts/serve_web.py"))
TEMP = os.environ.get("SKY_TEST_TEMP")


class Served:
    """serve_web.py on 127.0.0.1, a free port, until closed."""

    def __init__(self, folder, *options):
        self.said = ""
        self.process = subprocess.Popen([sys.executable, SERVER, "--port", "0", *options, folder],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if "served at" not in line:
            self.close()
            raise AssertionError(f"the server did not start: {line}{self.said}")
        self.port = int(line.split("served at http://127.0.0.1:")[1].split("/")[0])

    def get(self, path, headers=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        try:
            connection.request("GET", path, headers=headers or {})
            answer = connection.getresponse()
            return answer.status, answer.getheader("Content-Encoding"), answer.read()
        finally:
            connection.close()

    def threads(self):
        return len(os.listdir(f"/proc/{self.process.pid}/task"))

    def close(self):
        self.process.terminate()
        _, self.said = self.process.communicate(timeout=10)
        return self.said


def run(*args):
    return subprocess.run([sys.executable, SERVER, *args], capture_output=True, text=True, timeout=30)


class ServeWebTest(unittest.TestCase):
    def setUp(self):
        if TEMP:
            os.makedirs(TEMP, exist_ok=True)
        self.temp = tempfile.TemporaryDirectory(prefix=f"serve_web.{self._testMethodName}-", dir=TEMP)
        self.addCleanup(self.temp.cleanup)
        self.page = os.path.join(self.temp.name, "page")
        os.mkdir(self.page)
        for name, text in [("index.html", "<!doctype html>home"), ("a.js", "plain"), ("a.js.br", "brotli"),
                           ("a.js.gz", "gzip")]:
            with open(os.path.join(self.page, name), "w") as f:
                f.write(text)

    def serve(self, *options):
        served = Served(self.page, *options)
        self.addCleanup(served.close)
        return served

    def test_a_compressed_copy_that_links_outside_the_folder_is_not_served(self):
        secret = os.path.join(self.temp.name, "secret")
        with open(secret, "w") as f:
            f.write("precious")
        for name in ("b.js.br", "b.js.gz", "c.js"):
            os.symlink(secret, os.path.join(self.page, name))
        with open(os.path.join(self.page, "b.js"), "w") as f:
            f.write("plain b")
        os.symlink("a.js.br", os.path.join(self.page, "d.js.br"))  # a link inside the folder is fine
        with open(os.path.join(self.page, "d.js"), "w") as f:
            f.write("plain d")
        served = self.serve()
        for path, accepted, answer in [("/b.js", "br", (200, None, b"plain b")),
                                       ("/b.js", "gzip", (200, None, b"plain b")),
                                       ("/c.js", "br, gzip", (404, None, None)),
                                       ("/d.js", "br", (200, "br", b"brotli"))]:
            with self.subTest(path=path, accepted=accepted):
                status, encoding, body = served.get(path, {"Accept-Encoding": accepted})
                self.assertEqual((status, encoding), answer[:2])
                self.assertNotIn(b"precious", body)
                if answer[2] is not None:
                    self.assertEqual(body, answer[2])

    def test_accept_encoding_follows_its_q_values(self):
        served = self.serve()
        cases = [
            (None, 200, None),
            ("", 200, None),
            ("gzip, br", 200, "br"),  # equal q: the server's preference, the smaller one
            ("br;q=0", 200, None),
            ("br;q=0, gzip", 200, "gzip"),
            ("BR;Q=0.5, gzip;q=0.4", 200, "br"),
            ("br;q=0.4, gzip;q=0.5", 200, "gzip"),
            ("*", 200, "br"),
            ("*;q=0.5, br;q=0", 200, "gzip"),
            ("gzip;q=0.5, identity", 200, None),
            ("gzip, identity;q=0.5", 200, "gzip"),
            ("br;q=1.5, gzip;q=x", 200, None),  # malformed q-values name nothing
            ("gzip;q=0.001", 200, "gzip"),
            ("identity;q=0", 406, None),
            ("*;q=0", 406, None),
            ("*;q=0, identity", 200, None),
        ]
        for accepted, status, encoding in cases:
            with self.subTest(accepted=accepted):
                headers = {} if accepted is None else {"Accept-Encoding": accepted}
                got = served.get("/a.js", headers)
                self.assertEqual(got[:2], (status, encoding))
                if status == 200:
                    self.assertEqual(got[2], {None: b"plain", "br": b"brotli", "gzip": b"gzip"}[encoding])

    def test_an_address_no_file_can_have_is_a_bad_request(self):
        served = self.serve()
        for path in ["/%00", "/a.js%00.br", "/%2e%2e%00/"]:
            with self.subTest(path=path):
                self.assertEqual(served.get(path)[0], 400)
        self.assertEqual(served.get("/a.js")[:2], (200, None), "the server still answers")
        self.assertNotIn("Traceback", served.close())

    def test_idle_connections_are_closed_and_at_most_64_held_at_once(self):
        served = self.serve("--timeout", "1")
        idle = [socket.create_connection(("127.0.0.1", served.port), timeout=20) for _ in range(100)]
        try:
            most = 0
            closed = 0
            for s in idle:
                most = max(most, served.threads())
                # The server closes each once its turn and its second without a request have passed.
                self.assertEqual(s.recv(1), b"", "an idle connection was closed by the server")
                closed += 1
            self.assertEqual(closed, 100)
            self.assertLessEqual(most, 64 + 2, "one thread per connection held, 64 at most, and the server's")
        finally:
            for s in idle:
                s.close()
        self.assertEqual(served.get("/a.js")[0], 200)

    def test_a_bad_or_busy_port_is_one_line_and_status_2(self):
        taken = socket.socket()
        taken.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 0)
        try:
            taken.bind(("127.0.0.1", 65535))
            taken.listen()
        except OSError:
            taken.close()
            taken = None
        cases = [(["--port", "70000"], "--port wants a number from 0 to 65535, not '70000'"),
                 (["--port", "-5"], "--port wants a number from 0 to 65535, not '-5'"),
                 (["--port", "eighty"], "--port wants a number from 0 to 65535, not 'eighty'"),
                 (["--timeout", "0"], "--timeout wants a number of seconds > 0, not '0'")]
        if taken:
            cases.append((["--port", "65535"], "port 65535 is busy; choose another with --port"))
        try:
            for args, says in cases:
                with self.subTest(args=args):
                    done = run(*args, self.page)
                    self.assertEqual(done.returncode, 2, done.stderr)
                    self.assertEqual(len(done.stderr.splitlines()), 1, done.stderr)
                    self.assertIn(says, done.stderr)
        finally:
            if taken:
                taken.close()


if __name__ == "__main__":
    unittest.main()
