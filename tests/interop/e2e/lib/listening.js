"use strict";
// Whether something listens on a TCP port of this network namespace, read from the
// kernel's socket tables instead of tried with a connection. With nothing listening, a
// connection to a port of the local range may be given that very port as its own end and
// reach itself; it then holds the port, and for a minute after its close, so the server
// we wait for could not bind it.

const fs = require("fs");

const LISTEN = "0A";
const TABLES = ["/proc/net/tcp", "/proc/net/tcp6"];

// Lines read: "  sl  local_address rem_address   st ...", the address "0100007F:D6D8".
function listensIn(table, port) {
    let text;
    try {
        text = fs.readFileSync(table, "utf8");
    } catch (_) {
        return false;  // no IPv6 in this kernel
    }
    for (const line of text.split("\n").slice(1)) {
        const fields = line.trim().split(/\s+/);
        if (fields.length < 4 || fields[3] !== LISTEN) continue;
        const local = fields[1];
        if (parseInt(local.slice(local.lastIndexOf(":") + 1), 16) === port) return true;
    }
    return false;
}

function listensOn(port) {
    return TABLES.some((table) => listensIn(table, port));
}

module.exports = { listensOn };
