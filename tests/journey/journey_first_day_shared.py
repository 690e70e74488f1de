"""The clinic's first day again, this time on a shared database: a seat whose connection
string names the server (its password in a pgpass file) does everything the first day does,
the logo tool included, and the checks read the server. The program folder's own database
files stay as they were."""
import hashlib
import os
import types

import desktop as d
import journey_first_day as first_day
import program
import shared_server


def digest(paths):
    found = {}
    for path in paths:
        if os.path.exists(path):
            with open(path, "rb") as data:
                found[path] = hashlib.sha256(data.read()).hexdigest()
    return found


def seat_context(context, name, database, role):
    """A seat of its own on the suite's server: a work folder, a configuration folder and the
    connection string of its role (its password in the pgpass file)."""
    work = os.path.join(context.work, name)
    os.makedirs(work, exist_ok=True)
    server = shared_server.server()
    env = dict(context.env, PGPASSFILE=server.pgpass,
               KORVELIND_DATABASE=server.uri(role, database),
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    return types.SimpleNamespace(folder=context.folder, data=context.data,
                                 main_program=context.main_program, work=work, env=env,
                                 facts={})


def clinic_database(context, name):
    """A database on the suite's server, made ready by its owner's command."""
    shared_server.server().clinic_database(
        name, os.path.join(context.folder, context.main_program))
    return name


def run(context):
    database = clinic_database(context, "first_day")
    seat = seat_context(context, "first-day-shared", database, "reception")
    files = digest(program.databases(context.data))
    program.use_shared_database(shared_server.server().admin_uri(database))
    try:
        first_day.run(seat)
    finally:
        program.use_shared_database(None)
    d.check(digest(program.databases(context.data)) == files,
            "the seat on the shared database changed the program folder's own files")
