/*
 * Runs a private PostgreSQL server from the installed command line tools, with data, logs and
 * socket in one temporary folder. Start finds the tools, picks the user to run them as, creates
 * the cluster and starts it; NewDatabase relies on those choices and works only after a successful
 * Start. Commands go through the shell, and their output is collected in a log that the error
 * messages point to.
 */
#include "tests/server/support/PostgresServer.h"

#include <cstdlib>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string FindBinaries()
{
    // The newest version wins, and a folder counts only if it has all three tools used here.
    for (const char* version : {"17", "16", "15", "14", "13"}) {
        const fs::path bin = fs::path("/usr/lib/postgresql") / version / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl") && fs::exists(bin / "psql")) return bin.string();
    }
    return {};
}

} // namespace

PostgresServer::PostgresServer(bool flush) : durable(flush)
{
    std::string pattern = (fs::temp_directory_path() / "clawbrook-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
}

PostgresServer::~PostgresServer()
{
    // An immediate stop skips the orderly shutdown, which data about to be deleted does not need.
    // Waiting for it keeps the server from using the folder while it is removed.
    if (running) Run(binaries + "/pg_ctl -D " + (dir / "data").string() + " -m immediate -w stop");
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

bool PostgresServer::Run(const std::string& command)
{
    // asUser is empty unless the tests run as root, and then puts runuser in front of the command.
    const std::string full = asUser + command + " >>" + (dir / "pg.log").string() + " 2>&1";
    return std::system(full.c_str()) == 0;
}

bool PostgresServer::Start()
{
    binaries = FindBinaries();
    if (binaries.empty()) {
        problem = "no PostgreSQL server binaries under /usr/lib/postgresql/*/bin (install the postgresql package)";
        return false;
    }
    if (::geteuid() == 0) {
        // PostgreSQL refuses to run as root
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody) {
            problem = "running as root and there is no user 'nobody' to run PostgreSQL as";
            return false;
        }
        // mkdtemp makes the folder accessible to its owner alone, so nobody must own it to create
        // the cluster inside.
        if (::chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            problem = "cannot hand " + dir.string() + " to user nobody";
            return false;
        }
        asUser = "runuser -u nobody -- ";
    }
    const std::string data = (dir / "data").string();
    if (!Run(binaries + "/initdb -D " + data + " -U clawbrook --auth=trust " + (durable ? "" : "--no-sync ") +
             "-E UTF8 --locale=C")) {
        problem = "initdb failed; see " + (dir / "pg.log").string();
        return false;
    }
    // no TCP at all: the socket in the test's own folder is the only way in
    const std::string options =
        "-c listen_addresses='' -c unix_socket_directories='" + dir.string() + "' -c max_connections=100" +
        (durable ? std::string(" -c fsync=on -c synchronous_commit=on") : std::string(" -c fsync=off"));
    // The options are one double-quoted shell argument, which lets their single quotes through to
    // pg_ctl. The -w makes it wait until the server is ready, so NewDatabase can connect straight
    // away.
    if (!Run(binaries + "/pg_ctl -D " + data + " -o \"" + options + "\" -l " + (dir / "server.log").string() + " -w start")) {
        problem = "the PostgreSQL server did not start; see " + (dir / "server.log").string();
        return false;
    }
    // Set only now, so the destructor does not try to stop a server that never came up.
    running = true;
    return true;
}

std::string PostgresServer::NewDatabase()
{
    const std::string name = "clawbrook_test_" + std::to_string(++databases);
    // The session connects to the postgres database that initdb creates, since the new one does
    // not exist yet.
    if (!Run(binaries + "/psql -h " + dir.string() + " -U clawbrook -d postgres -q -c 'CREATE DATABASE " + name + "'"))
        throw std::runtime_error("CREATE DATABASE failed; see " + (dir / "pg.log").string());
    // The host part is left empty and given as a parameter instead; libpq reads a host starting
    // with a slash as a socket folder.
    return "postgresql://clawbrook@/" + name + "?host=" + dir.string();
}
