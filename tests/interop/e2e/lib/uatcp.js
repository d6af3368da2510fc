"use strict";
// Raw UA TCP over a plain socket, for the cases that must send what no real client sends:
// builds Hello messages and reads the server's answers (ACK, ERR) off the wire.

const net = require("net");
const { HOST, PORT, ENDPOINT_URL } = require("./endpoint");
const { listensOn } = require("./listening");

const HEADER_SIZE = 8;

function header(type, chunk, size) {
    const b = Buffer.alloc(HEADER_SIZE);
    b.write(type, 0, "ascii");
    b.write(chunk, 3, "ascii");
    b.writeUInt32LE(size, 4);
    return b;
}

// A Hello; fields may be overridden to build malformed ones.
function hello(fields = {}) {
    const f = {
        protocolVersion: 0,
        receiveBufferSize: 65536,
        sendBufferSize: 65536,
        maxMessageSize: 0,
        maxChunkCount: 0,
        endpointUrl: ENDPOINT_URL,
        ...fields
    };
    const url = f.endpointUrl === null ? null : Buffer.from(f.endpointUrl, "utf8");
    const urlLength = f.urlLength !== undefined ? f.urlLength : url === null ? -1 : url.length;
    const body = Buffer.alloc(24 + (url ? url.length : 0));
    body.writeUInt32LE(f.protocolVersion, 0);
    body.writeUInt32LE(f.receiveBufferSize, 4);
    body.writeUInt32LE(f.sendBufferSize, 8);
    body.writeUInt32LE(f.maxMessageSize, 12);
    body.writeUInt32LE(f.maxChunkCount, 16);
    body.writeInt32LE(urlLength, 20);
    if (url) url.copy(body, 24);
    const size = f.messageSize !== undefined ? f.messageSize : HEADER_SIZE + body.length;
    return Buffer.concat([header("HEL", "F", size), body]);
}

// Splits the bytes received so far into complete UA TCP messages.
function parseMessages(bytes) {
    const messages = [];
    let offset = 0;
    while (bytes.length - offset >= HEADER_SIZE) {
        const size = bytes.readUInt32LE(offset + 4);
        if (size < HEADER_SIZE || bytes.length - offset < size) break;
        const type = bytes.toString("ascii", offset, offset + 3);
        const body = bytes.subarray(offset + HEADER_SIZE, offset + size);
        const message = { type, chunk: bytes.toString("ascii", offset + 3, offset + 4), size, body };
        if (type === "ERR" && body.length >= 8) {
            message.error = body.readUInt32LE(0);
            const length = body.readInt32LE(4);
            message.reason = length > 0 ? body.toString("utf8", 8, 8 + length) : null;
        }
        if (type === "ACK" && body.length >= 20) {
            message.ack = {
                protocolVersion: body.readUInt32LE(0),
                receiveBufferSize: body.readUInt32LE(4),
                sendBufferSize: body.readUInt32LE(8),
                maxMessageSize: body.readUInt32LE(12),
                maxChunkCount: body.readUInt32LE(16)
            };
        }
        messages.push(message);
        offset += size;
    }
    return messages;
}

// Connects, writes the given buffers one after the other, and collects what comes back
// until the server closes the connection or `idleMs` pass without more data. Resolves to
// { messages, closed, reset, bytes }; never rejects, a hang is reported as closed=false.
function exchange(buffers, { idleMs = 1500, totalMs = 8000, host = HOST, port = PORT } = {}) {
    return new Promise((resolve) => {
        const socket = net.connect({ host, port });
        let received = Buffer.alloc(0);
        let reset = false;
        let done = false;
        let idleTimer = null;
        const finish = (closed) => {
            if (done) return;
            done = true;
            clearTimeout(idleTimer);
            clearTimeout(totalTimer);
            socket.destroy();
            resolve({ messages: parseMessages(received), closed, reset, bytes: received });
        };
        const armIdle = () => {
            clearTimeout(idleTimer);
            idleTimer = setTimeout(() => finish(false), idleMs);
        };
        const totalTimer = setTimeout(() => finish(false), totalMs);
        socket.on("connect", () => {
            for (const b of buffers) socket.write(b);
            armIdle();
        });
        socket.on("data", (chunk) => {
            received = Buffer.concat([received, chunk]);
            armIdle();
        });
        socket.on("error", (err) => {
            if (err.code === "ECONNRESET" || err.code === "EPIPE") reset = true;
        });
        socket.on("close", () => finish(true));
    });
}

// True once the server acknowledges a Hello: it listens before it serves. No connection
// is tried before something listens, so the try cannot take the port for itself.
async function answersHello(port = PORT) {
    if (!listensOn(port)) return false;
    const result = await exchange([hello()], { idleMs: 500, totalMs: 2000, port });
    return result.messages.some((m) => m.type === "ACK");
}

module.exports = { hello, header, parseMessages, exchange, answersHello, HEADER_SIZE };
