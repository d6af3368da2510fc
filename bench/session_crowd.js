"use strict";
// Strangers who create sessions and never activate them, at the full figures: 20
// connections that leave their sessions behind (channels closed, then kept open) and the
// time a new client then takes to be served; and 20 connections that each create another
// session every 2 s while a real client comes every 2 s, with how often it is served.
// Starts the server itself (port 55000 must be free).
//   node bench/session_crowd.js [seconds of re-creating, default 130]
// TRAVO_EXAMPLE_SERVER names the server binary; otherwise the newest build is used.

const { performance } = require("perf_hooks");
const { ServerProcess } = require("../tests/interop/e2e/lib/server_process");
const { MAX_SESSIONS, strangers, recreating, visit, closeAll } = require("../tests/interop/e2e/lib/session_crowd");

const SECONDS = Number(process.argv[2] || 130);
const PERIOD_MS = 2000;

async function timedVisit() {
    const started = performance.now();
    const failure = await visit();
    return { failure, ms: performance.now() - started };
}

async function leftBehind(keepChannels) {
    const crowd = await strangers(MAX_SESSIONS);
    if (!keepChannels) await closeAll(crowd);
    const { failure, ms } = await timedVisit();
    console.log(`${MAX_SESSIONS} sessions never activated, channels ${keepChannels ? "kept open" : "closed"}: ` +
        (failure === null ? `new client served in ${ms.toFixed(1)} ms` : `new client refused (${failure})`));
    if (keepChannels) await closeAll(crowd);
}

async function underRecreation() {
    const crowd = await strangers(MAX_SESSIONS);
    const stop = recreating(crowd, PERIOD_MS);
    const attempts = Math.floor((SECONDS * 1000) / PERIOD_MS);
    let served = 0;
    const times = [];
    try {
        for (let i = 0; i < attempts; i++) {
            const started = performance.now();
            const { failure, ms } = await timedVisit();
            if (failure === null) {
                served++;
                times.push(ms);
            }
            await new Promise((resolve) => setTimeout(resolve, Math.max(0, PERIOD_MS - (performance.now() - started))));
        }
    } finally {
        const refused = await stop();
        await closeAll(crowd);
        times.sort((a, b) => a - b);
        const median = times.length > 0 ? times[Math.floor(times.length / 2)].toFixed(1) : "-";
        console.log(`${MAX_SESSIONS} connections re-creating a session every ${PERIOD_MS} ms for ${SECONDS} s: ` +
            `real client served ${served} of ${attempts} (median visit ${median} ms); ` +
            `${refused} of the strangers' CreateSessions refused`);
    }
}

async function main() {
    const server = new ServerProcess();
    await server.start();
    console.log(`server: ${server.binary}`);
    try {
        await leftBehind(false);
        await leftBehind(true);
        await underRecreation();
    } finally {
        const exit = await server.stop();
        if (exit.code !== 0) console.log(`server exit: ${JSON.stringify(exit)}\n${server.tail()}`);
    }
}

main().catch((err) => {
    console.error(err);
    process.exit(1);
});
