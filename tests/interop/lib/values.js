"use strict";
// Fixed values shared by the fixture builders. Nothing here reads the clock or draws
// random numbers, so every run writes the same bytes.

const { NodeId, NodeIdType, ExpandedNodeId } = require("node-opcua-nodeid");

function utc(y, mo, d, h = 0, mi = 0, s = 0, ms = 0) {
    return new Date(Date.UTC(y, mo - 1, d, h, mi, s, ms));
}

// A date carrying sub-millisecond precision: the peer keeps the 100 ns remainder in a
// "picoseconds" property and folds it into the tick count when it writes the DateTime.
function utcWithTicks(y, mo, d, h, mi, s, ms, extraTicks) {
    const date = utc(y, mo, d, h, mi, s, ms);
    date.picoseconds = extraTicks * 100000;
    return date;
}

const GUID_A = "72962B91-FA75-4AE6-8D28-B404DC7DAF63";
const GUID_B = "0C6B5C1E-3D2F-4A55-9E01-A1B2C3D4E5F6";
const GUID_NULL = "00000000-0000-0000-0000-000000000000";

const T_REQUEST = utc(2024, 5, 17, 9, 30, 15, 123);
const T_RESPONSE = utc(2024, 5, 17, 9, 30, 15, 125);
const T_SOURCE = utc(2024, 5, 17, 9, 30, 14, 987);
const T_SERVER = utc(2024, 5, 17, 9, 30, 15, 1);
const T_START = utc(2024, 5, 17, 6, 0, 0, 0);
const T_BUILD = utc(2024, 3, 1, 12, 0, 0, 0);

function numeric(ns, id) {
    return new NodeId(NodeIdType.NUMERIC, id, ns);
}
function str(ns, id) {
    return new NodeId(NodeIdType.STRING, id, ns);
}
function guid(ns, id) {
    return new NodeId(NodeIdType.GUID, id, ns);
}
function opaque(ns, hexText) {
    return new NodeId(NodeIdType.BYTESTRING, Buffer.from(hexText, "hex"), ns);
}
function expanded(nodeId, namespaceUri, serverIndex) {
    return new ExpandedNodeId(nodeId.identifierType, nodeId.value, nodeId.namespace, namespaceUri, serverIndex);
}

// Session authentication tokens as servers hand them out: opaque, guid and numeric.
const TOKEN_OPAQUE = opaque(0, "5AE1C3B7D9F0214365879ABCDEF01234");
const TOKEN_GUID = guid(1, GUID_B);
const TOKEN_NUMERIC = numeric(1, 1001);

const CERT_CLIENT = Buffer.from("3082010A0282010100C0FFEE" + "11".repeat(20), "hex");
const CERT_SERVER = Buffer.from("3082010A0282010100BEEF00" + "22".repeat(20), "hex");
const NONCE_32 = Buffer.from("000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F", "hex");
const NONCE_32_B = Buffer.from("F0E1D2C3B4A5968778695A4B3C2D1E0FFFEEDDCCBBAA99887766554433221100", "hex");

const SERVER_URI = "urn:travo:interop:server";
const CLIENT_URI = "urn:travo:interop:client";
const ENDPOINT_URL = "opc.tcp://localhost:4840/travo";
const POLICY_NONE = "http://opcfoundation.org/UA/SecurityPolicy#None";
const POLICY_B256SHA256 = "http://opcfoundation.org/UA/SecurityPolicy#Basic256Sha256";
const UA_NAMESPACE = "http://opcfoundation.org/UA/";
const PROFILE_BINARY = "http://opcfoundation.org/UA-Profile/Transport/uatcp-uasc-uabinary";

module.exports = {
    utc,
    utcWithTicks,
    GUID_A,
    GUID_B,
    GUID_NULL,
    T_REQUEST,
    T_RESPONSE,
    T_SOURCE,
    T_SERVER,
    T_START,
    T_BUILD,
    numeric,
    str,
    guid,
    opaque,
    expanded,
    TOKEN_OPAQUE,
    TOKEN_GUID,
    TOKEN_NUMERIC,
    CERT_CLIENT,
    CERT_SERVER,
    NONCE_32,
    NONCE_32_B,
    SERVER_URI,
    CLIENT_URI,
    ENDPOINT_URL,
    POLICY_NONE,
    POLICY_B256SHA256,
    UA_NAMESPACE,
    PROFILE_BINARY
};
