"use strict";
// A service message as it sits in a secure-conversation chunk after the sequence
// header: the DefaultBinary encoding id as a NodeId, then the message fields.

const { encodeExpandedNodeId, decodeExpandedNodeId } = require("node-opcua-basic-types");
const t = require("node-opcua-types");
const d = require("./describe");
const v = require("./values");
const { StatusCodes } = require("node-opcua-status-code");
const { DiagnosticInfo } = require("node-opcua-data-model");

function emptyStringNote(json) {
    return JSON.stringify(json).includes('""') ? ["travo decodes empty strings as null strings"] : [];
}

function addMessage(fx, kind, name, msg, description, notes = []) {
    const Cls = msg.constructor;
    const encodingId = msg.schema.encodingDefaultBinary;
    const json = d.describeMessage(msg);
    fx.add({
        kind,
        name,
        type: msg.schema.name,
        description: `${description}; encoding id ${encodingId.value}`,
        encode: (s) => {
            encodeExpandedNodeId(encodingId, s);
            msg.encode(s);
        },
        decode: (s) => {
            const id = decodeExpandedNodeId(s);
            if (id.namespace !== 0 || id.value !== encodingId.value) {
                throw new Error(`${name}: read encoding id ${id.toString()}`);
            }
            const back = new Cls();
            back.decode(s);
            return d.describeMessage(back);
        },
        value: json,
        notes: [...notes, ...emptyStringNote(json)]
    });
}

// Timestamps step by one millisecond per request handle so that each message differs.
function requestHeader(requestHandle, token, extra = {}) {
    return new t.RequestHeader({
        authenticationToken: token || v.numeric(0, 0),
        timestamp: new Date(v.T_REQUEST.getTime() + (requestHandle % 1000)),
        requestHandle,
        returnDiagnostics: extra.returnDiagnostics || 0,
        auditEntryId: extra.auditEntryId === undefined ? null : extra.auditEntryId,
        timeoutHint: extra.timeoutHint === undefined ? 10000 : extra.timeoutHint,
        additionalHeader: null
    });
}

function responseHeader(requestHandle, extra = {}) {
    return new t.ResponseHeader({
        timestamp: new Date(v.T_RESPONSE.getTime() + (requestHandle % 1000)),
        requestHandle,
        serviceResult: extra.serviceResult || StatusCodes.Good,
        serviceDiagnostics: extra.serviceDiagnostics || new DiagnosticInfo({}),
        stringTable: extra.stringTable || [],
        additionalHeader: null
    });
}

module.exports = { addMessage, requestHeader, responseHeader };
