"""A throw-away PostgreSQL server for the journeys on a shared database, set up the way the
README tells a clinic: an owner role makes the tables with `Korvelind
--create-shared-database`, the seats log in with roles that may only read and write them, and
every password comes from a pgpass file, never from a connection string."""
import os
import secrets
import subprocess
import tempfile

import desktop as d

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "test-postgres.sh")
SEATS = ("reception", "testing_room")

_server = None


def server():
    """The suite's server, started on first use and stopped by stop()."""
    global _server
    if _server is None:
        _server = Server()
    return _server


def stop():
    global _server
    if _server is not None:
        _server.remove()
        _server = None


class Server:
    def __init__(self):
        # Outside the journey's own folder: the server's user must reach its folder.
        self.folder = tempfile.mkdtemp(prefix="korvelind-journey-server-")
        self.admin = self._script("start").strip()
        address = self.admin.split("@", 1)[1]
        self.host_port = address.split("/", 1)[0]
        self.password = secrets.token_hex(12)
        # The roles' passwords, as a seat keeps them (libpq reads the file PGPASSFILE names).
        self.pgpass = self.folder + "-pgpass"
        with open(os.open(self.pgpass, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "w") as out:
            for role in ("korvelind_owner",) + SEATS:
                out.write("%s:*:%s:%s\n" % (self.host_port, role, self.password))
        self.sql("postgres", "CREATE ROLE korvelind_owner LOGIN PASSWORD '%s'" % self.password)
        self.sql("postgres", "CREATE ROLE korvelind_seat NOLOGIN")
        for seat in SEATS:
            self.sql("postgres", "CREATE ROLE %s LOGIN PASSWORD '%s' IN ROLE korvelind_seat"
                     % (seat, self.password))

    def _script(self, command):
        return subprocess.run(["bash", SCRIPT, command, self.folder], check=True,
                              capture_output=True, text=True).stdout

    def remove(self):
        self._script("stop")
        os.remove(self.pgpass)

    def pause(self):
        """Stops the server, ending every session; its data stays."""
        self._script("pause")

    def resume(self):
        self._script("resume")

    def admin_uri(self, database):
        return self.admin.rsplit("/", 1)[0] + "/" + database

    def sql(self, database, statements):
        subprocess.run(["psql", "--quiet", "--no-psqlrc", "-v", "ON_ERROR_STOP=1",
                        self.admin_uri(database), "-c", statements],
                       check=True, capture_output=True, text=True)

    def uri(self, role, database):
        return "postgresql://%s@%s/%s" % (role, self.host_port, database)

    def clinic_database(self, name, korvelind):
        """A new database made ready as the README says: its owner makes the tables with the
        program's command, the seats' group role may read and write them."""
        self.sql("postgres", "CREATE DATABASE %s OWNER korvelind_owner" % name)
        self.sql(name, "REVOKE ALL ON DATABASE %s FROM PUBLIC; "
                       "REVOKE CREATE ON SCHEMA public FROM PUBLIC; "
                       "GRANT CONNECT ON DATABASE %s TO korvelind_owner; "
                       "ALTER SCHEMA public OWNER TO korvelind_owner" % (name, name))
        environment = dict(os.environ, PGPASSFILE=self.pgpass)
        made = subprocess.run([korvelind, "--create-shared-database",
                               self.uri("korvelind_owner", name)],
                              capture_output=True, text=True, env=environment)
        d.check(made.returncode == 0, "--create-shared-database failed: %s" % made.stdout
                + made.stderr)
        self.sql(name, "GRANT CONNECT ON DATABASE %s TO korvelind_seat; "
                       "GRANT USAGE ON SCHEMA public TO korvelind_seat; "
                       "GRANT SELECT, INSERT, UPDATE, DELETE ON \"IDE\", \"Answer\", \"QU\", "
                       "\"Theme\", \"Test\" TO korvelind_seat" % name)
