"use strict";
// The smallest client that can read: one socket, Hello, an unsecured channel, one
// anonymous session, and service requests written as single chunks. For the cases that
// need each message under control, and to measure the server with as little client time
// as possible; the peer's encoders build the bodies.

const net = require("net");
const { BinaryStream } = require("node-opcua-binary-stream");
const { encodeExpandedNodeId, decodeExpandedNodeId } = require("node-opcua-basic-types");
const t = require("node-opcua-types");
const { hello, parseMessages } = require("./uatcp");
const { HOST, PORT, ENDPOINT_URL } = require("./endpoint");

const POLICY_NONE = "http://opcfoundation.org/UA/SecurityPolicy#None";

function encodeBody(request) {
    const stream = new BinaryStream(request.binaryStoreSize() + 64);
    encodeExpandedNodeId(request.schema.encodingDefaultBinary, stream);
    request.encode(stream);
    return Buffer.from(stream.buffer.subarray(0, stream.length));
}

// The CreateSession a raw client sends, named for the case.
function createSessionRequest(sessionName = "raw client") {
    return new t.CreateSessionRequest({
        clientDescription: { applicationUri: "urn:travo:interop:raw-client", applicationType: 1 },
        endpointUrl: ENDPOINT_URL,
        sessionName,
        requestedSessionTimeout: 60000
    });
}

function withSize(type, parts, chunk = "F") {
    const body = Buffer.concat(parts);
    const head = Buffer.alloc(8);
    head.write(type, 0, "ascii");
    head.write(chunk, 3, "ascii");
    head.writeUInt32LE(8 + body.length, 4);
    return Buffer.concat([head, body]);
}

function uint32s(...values) {
    const b = Buffer.alloc(4 * values.length);
    values.forEach((v, i) => b.writeUInt32LE(v >>> 0, 4 * i));
    return b;
}

class RawClient {
    constructor() {
        this.socket = null;
        this.received = Buffer.alloc(0);
        this.waiting = null;
        this.channelId = 0;
        this.tokenId = 0;
        this.sequence = 1;
        this.requestId = 1;
        this.token = null;
    }

    // Hello, OpenSecureChannel and, unless told otherwise, an activated session. The
    // Hello's fields may be given; splitOpen sends the opening as two chunks in one write.
    async connect({ session = true, helloFields = {}, splitOpen = false } = {}) {
        await this.connectSocket(helloFields);
        const opn = await this.openChannel({ splitOpen });
        if (opn.type !== "OPN") throw new Error(`OpenSecureChannel answered with ${opn.type} ${opn.error}`);
        if (session) await this.createSession();
    }

    // A TCP connection that has had its Hello acknowledged.
    async connectSocket(helloFields = {}) {
        this.received = Buffer.alloc(0);
        this.socket = net.connect({ host: HOST, port: PORT });
        this.socket.setNoDelay(true);
        await new Promise((resolve, reject) => {
            this.socket.once("connect", resolve);
            this.socket.once("error", reject);
        });
        this.socket.on("data", (chunk) => {
            this.received = Buffer.concat([this.received, chunk]);
            const messages = parseMessages(this.received);
            if (messages.length === 0 || !this.waiting) return;
            const consumed = messages[0].size;
            this.received = this.received.subarray(consumed);
            const resolve = this.waiting;
            this.waiting = null;
            resolve(messages[0]);
        });
        const ack = await this.exchange(hello(helloFields));
        if (ack.type !== "ACK") throw new Error(`Hello answered with ${ack.type}`);
    }

    // An OpenSecureChannel: a new channel, or with renew a renewal of this one, numbered
    // from `sequence` when given. Resolves to the answer (an OPN, or the ERR that refused
    // it); the channel and its token are taken from an OPN.
    async openChannel({ splitOpen = false, renew = false, sequence } = {}) {
        const open = new t.OpenSecureChannelRequest({
            requestHeader: { timeoutHint: 5000 },
            clientProtocolVersion: 0,
            requestType: renew ? 1 : 0,
            securityMode: 1,
            clientNonce: null,
            requestedLifetime: 3600000
        });
        const policy = Buffer.from(POLICY_NONE);
        const asymmetric = Buffer.concat([uint32s(renew ? this.channelId : 0), uint32s(policy.length), policy,
            uint32s(0xffffffff, 0xffffffff)]);
        const request = encodeBody(open);
        const requestId = this.requestId++;
        const number = () => (sequence === undefined ? this.sequence++ : sequence++);
        let bytes;
        if (splitOpen) {
            const half = request.length >> 1;
            bytes = Buffer.concat([
                withSize("OPN", [asymmetric, uint32s(number(), requestId), request.subarray(0, half)], "C"),
                withSize("OPN", [asymmetric, uint32s(number(), requestId), request.subarray(half)])
            ]);
        } else {
            bytes = withSize("OPN", [asymmetric, uint32s(number(), requestId), request]);
        }
        if (sequence !== undefined) this.sequence = sequence;
        const opn = await this.exchange(bytes);
        if (opn.type !== "OPN") return opn;
        // Skip channel id, the asymmetric header and the sequence header to reach the body.
        const body = opn.body;
        const policyLength = body.readInt32LE(4);
        let offset = 8 + Math.max(policyLength, 0);
        for (let i = 0; i < 2; i++) {
            const length = body.readInt32LE(offset);
            offset += 4 + Math.max(length, 0);
        }
        const openResponse = this.decode(body.subarray(offset + 8), t.OpenSecureChannelResponse);
        this.channelId = openResponse.securityToken.channelId;
        this.tokenId = openResponse.securityToken.tokenId;
        return opn;
    }

    // The connection drops; a new one for the same channel: Hello, then a renew numbered
    // from `sequence`. Resolves to the renew's answer.
    async reconnect({ sequence } = {}) {
        this.socket.destroy();
        await this.connectSocket();
        return this.openChannel({ renew: true, sequence });
    }

    async createSession() {
        const created = await this.call(createSessionRequest(), t.CreateSessionResponse);
        this.token = created.authenticationToken;
        const activated = await this.call(new t.ActivateSessionRequest({
            userIdentityToken: new t.AnonymousIdentityToken({ policyId: "1" }),
            localeIds: []
        }), t.ActivateSessionResponse);
        return { created, activated };
    }

    // CloseSecureChannel has no answer: resolves true once the server has closed the
    // connection, false when it is still open after `ms`.
    closeChannel(ms = 5000) {
        const request = new t.CloseSecureChannelRequest({ requestHeader: { authenticationToken: this.token } });
        const chunk = withSize("CLO", [uint32s(this.channelId, this.tokenId, this.sequence++, this.requestId++), encodeBody(request)]);
        return new Promise((resolve) => {
            const timer = setTimeout(() => resolve(false), ms);
            this.socket.once("close", () => {
                clearTimeout(timer);
                resolve(true);
            });
            this.socket.on("error", () => {});
            this.socket.resume();
            this.socket.write(chunk);
        });
    }

    // A service request as one MSG chunk whose header fields may be overridden.
    chunk(request, options = {}) {
        request.requestHeader.authenticationToken = this.token || request.requestHeader.authenticationToken;
        return this.frame(encodeBody(request), options);
    }

    // An encoded request body as one MSG chunk.
    frame(body, { channelId = this.channelId, tokenId = this.tokenId, sequence, requestId } = {}) {
        const numbers = uint32s(channelId, tokenId, sequence === undefined ? this.sequence++ : sequence,
            requestId === undefined ? this.requestId++ : requestId);
        return withSize("MSG", [numbers, body]);
    }

    // Writes the bytes and collects what comes back until the server closes the connection
    // or `ms` pass: { messages, closed, bytes }.
    sendAndAwaitClose(bytes, ms = 3000) {
        return new Promise((resolve) => {
            const finish = (closed) => {
                clearTimeout(timer);
                resolve({ messages: parseMessages(this.received), closed, bytes: this.received });
            };
            const timer = setTimeout(() => finish(false), ms);
            this.socket.once("close", () => finish(true));
            this.socket.on("error", () => {});
            this.socket.write(bytes);
        });
    }

    exchange(bytes) {
        return new Promise((resolve) => {
            this.waiting = resolve;
            this.socket.write(bytes);
        });
    }

    // The response as an object of Class; a ServiceFault rejects with its status in
    // `serviceResult`.
    decode(bytes, Class) {
        const stream = new BinaryStream(bytes);
        const id = decodeExpandedNodeId(stream);
        if (id.value === t.ServiceFault.schema.encodingDefaultBinary.value && Class !== t.ServiceFault) {
            const fault = new t.ServiceFault();
            fault.decode(stream);
            const err = new Error(`ServiceFault ${fault.responseHeader.serviceResult.toString()}`);
            err.serviceResult = fault.responseHeader.serviceResult;
            throw err;
        }
        if (id.value !== Class.schema.encodingDefaultBinary.value) {
            throw new Error(`expected ${Class.schema.name}, got encoding id ${id.toString()}`);
        }
        const response = new Class();
        response.decode(stream);
        return response;
    }

    // One request as one MSG chunk, answered by one chunk.
    call(request, ResponseClass) {
        return this.callBody(this.encode(request), ResponseClass);
    }

    // The body of a request as call() sends it, for the cases that alter its bytes.
    encode(request) {
        request.requestHeader.requestHandle = this.requestId;
        request.requestHeader.authenticationToken = this.token || request.requestHeader.authenticationToken;
        return encodeBody(request);
    }

    async callBody(body, ResponseClass) {
        const answer = await this.exchange(this.frame(body));
        if (answer.type !== "MSG") throw new Error(`answered with ${answer.type} ${answer.error}`);
        return this.decode(answer.body.subarray(16), ResponseClass);
    }

    readRequest(nodeId) {
        return new t.ReadRequest({ maxAge: 0, timestampsToReturn: 3, nodesToRead: [{ nodeId, attributeId: 13 }] });
    }

    close() {
        this.socket.destroy();
    }
}

module.exports = { RawClient, createSessionRequest };
