"use strict";
// Where the example server listens: its port is fixed in the example.

const PORT = 55000;
const HOST = "127.0.0.1";
const ENDPOINT_URL = `opc.tcp://localhost:${PORT}`;

function delay(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

module.exports = { PORT, HOST, ENDPOINT_URL, delay };
