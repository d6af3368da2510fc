"use strict";
// Bare encodings of the scalar and name types: String, Guid, DateTime, NodeId,
// ExpandedNodeId, QualifiedName, LocalizedText.

const bt = require("node-opcua-basic-types");
const { QualifiedName, LocalizedText, encodeQualifiedName, decodeQualifiedName, encodeLocalizedText, decodeLocalizedText } =
    require("node-opcua-data-model");
const d = require("./describe");
const v = require("./values");

function addStrings(fx) {
    const cases = [
        ["null", null, "null String (length -1)", "FFFFFFFF"],
        ["empty", "", "empty String (length 0)", "00000000"],
        ["abc", "abc", "ASCII String abc", "03000000616263"],
        ["utf8", "Grüße, 温度 °C ✓", "UTF-8 String with 2-, 3-byte sequences", undefined],
        ["emoji", "x\u{1F600}y", "UTF-8 String with a 4-byte sequence", undefined],
        ["long", "0123456789abcdef".repeat(20), "320-byte ASCII String", undefined]
    ];
    for (const [name, value, description, expectHex] of cases) {
        fx.add({
            kind: "string",
            name,
            type: "String",
            description,
            encode: (s) => bt.encodeString(value, s),
            decode: (s) => bt.decodeString(s),
            value: value,
            expectHex,
            notes: value === "" ? ["travo decodes an empty String as the null String"] : undefined
        });
    }
}

function addGuids(fx) {
    const cases = [
        ["sample", v.GUID_A, "Guid 72962B91-FA75-4AE6-8D28-B404DC7DAF63", "912B967275FAE64A8D28B404DC7DAF63"],
        ["other", v.GUID_B, "Guid with high bytes set in Data4", undefined],
        ["null", v.GUID_NULL, "all-zero Guid", "00000000000000000000000000000000"],
        ["all_ff", "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", "all-ones Guid", "FF".repeat(16)]
    ];
    for (const [name, value, description, expectHex] of cases) {
        fx.add({
            kind: "guid",
            name,
            type: "Guid",
            description,
            encode: (s) => bt.encodeGuid(value, s),
            decode: (s) => d.describeBuiltin(14, bt.decodeGuid(s)),
            value: d.describeBuiltin(14, value),
            expectHex
        });
    }
}

function addDateTimes(fx) {
    const cases = [
        ["epoch_1601", v.utc(1601, 1, 1), "1601-01-01T00:00:00Z, tick 0", "0000000000000000"],
        ["epoch_1970", v.utc(1970, 1, 1), "1970-01-01T00:00:00Z, 116444736000000000 ticks", undefined],
        ["fixed_ms", v.T_REQUEST, "2024-05-17T09:30:15.123Z (whole milliseconds)", undefined],
        ["sub_ms", v.utcWithTicks(2024, 5, 17, 9, 30, 15, 123, 4567), "2024-05-17T09:30:15.123Z plus 4567 ticks (456.7 us)", undefined],
        ["y2100", v.utc(2100, 12, 31, 23, 59, 59, 999), "2100-12-31T23:59:59.999Z", undefined]
    ];
    for (const [name, value, description, expectHex] of cases) {
        fx.add({
            kind: "datetime",
            name,
            type: "DateTime",
            description,
            encode: (s) => bt.encodeDateTime(value, s),
            decode: (s) => d.describeBuiltin(13, bt.decodeDateTime(s)),
            value: d.describeBuiltin(13, value),
            expectHex
        });
    }
}

function addNodeIds(fx) {
    const cases = [
        ["null", v.numeric(0, 0), "null NodeId ns=0;i=0, two-byte form", "0000"],
        ["two_byte_85", v.numeric(0, 85), "ns=0;i=85, two-byte form", "0055"],
        ["two_byte_255", v.numeric(0, 255), "ns=0;i=255, largest two-byte form", "00FF"],
        ["four_byte_256", v.numeric(0, 256), "ns=0;i=256, four-byte form", "01000001"],
        ["four_byte_2253", v.numeric(0, 2253), "ns=0;i=2253 (Server object), four-byte form", "0100CD08"],
        ["four_byte_ns5", v.numeric(5, 1025), "ns=5;i=1025, four-byte form", "01050104"],
        ["four_byte_max", v.numeric(255, 65535), "ns=255;i=65535, largest four-byte form", "01FFFFFF"],
        ["numeric_70000", v.numeric(3, 70000), "ns=3;i=70000, full numeric form", "02030070110100"],
        ["numeric_ns256", v.numeric(256, 1), "ns=256;i=1, full numeric form (namespace too big)", "02000101000000"],
        ["numeric_65536", v.numeric(0, 65536), "ns=0;i=65536, full numeric form (identifier too big)", "02000000000100"],
        ["numeric_max", v.numeric(65535, 4294967295), "ns=65535;i=4294967295", "02FFFFFFFFFFFF"],
        ["string_abc", v.str(1, "abc"), "ns=1;s=abc", "030100030000006162 63"],
        ["string_path", v.str(2, "Demo.Static.Scalar.Double"), "ns=2;s=Demo.Static.Scalar.Double", undefined],
        ["string_utf8", v.str(4, "Temperatur°C/Kessel-Ä"), "ns=4 string NodeId with UTF-8 text", undefined],
        ["guid", v.guid(2, v.GUID_A), "ns=2;g=72962B91-FA75-4AE6-8D28-B404DC7DAF63", "040200912B967275FAE64A8D28B404DC7DAF63"],
        ["guid_ns0", v.guid(0, v.GUID_B), "ns=0 guid NodeId", undefined],
        ["opaque", v.opaque(3, "DEADBEEF0102"), "ns=3;b=3q2+7wEC (6 bytes)", "05030006000000DEADBEEF0102"],
        ["opaque_token", v.TOKEN_OPAQUE, "ns=0 opaque NodeId of 16 bytes (session token style)", undefined]
    ];
    for (const [name, value, description, expectHex] of cases) {
        fx.add({
            kind: "nodeid",
            name,
            type: "NodeId",
            description,
            encode: (s) => bt.encodeNodeId(value, s),
            decode: (s) => d.describeNodeId(bt.decodeNodeId(s)),
            value: d.describeNodeId(value),
            expectHex
        });
    }
}

function addExpandedNodeIds(fx) {
    const cases = [
        ["plain_two_byte", v.expanded(v.numeric(0, 85)), "ns=0;i=85, no namespace URI, no server index", "0055", []],
        ["plain_four_byte", v.expanded(v.numeric(7, 1234)), "ns=7;i=1234, no flags", "0107D204", []],
        [
            "uri_numeric",
            v.expanded(v.numeric(0, 85), v.UA_NAMESPACE),
            "i=85 with namespace URI (flag 0x80)",
            undefined,
            ["the peer switches a small numeric id to the full numeric form (0x82) once a flag is set; travo keeps the compact form and ORs the flag in (0x80 55 ...)"]
        ],
        [
            "server_index",
            v.expanded(v.numeric(0, 2253), null, 2),
            "i=2253 with server index 2 (flag 0x40)",
            "420000CD08000002000000",
            ["the peer switches a small numeric id to the full numeric form (0x42) once a flag is set; travo keeps the compact form (0x41 00 CD 08 ...)"]
        ],
        [
            "uri_and_server",
            v.expanded(v.numeric(3, 70000), "urn:travo:test", 7),
            "ns=3;i=70000 with namespace URI and server index (flags 0xC0)",
            undefined,
            []
        ],
        ["string_uri", v.expanded(v.str(1, "Boiler.Temp"), "urn:travo:plant"), "string NodeId with namespace URI", undefined, []],
        ["guid_server", v.expanded(v.guid(2, v.GUID_A), null, 1), "guid NodeId with server index 1", undefined, []],
        [
            "opaque_uri_server",
            v.expanded(v.opaque(0, "0102A0B0"), "urn:travo:opaque", 65536),
            "opaque NodeId with namespace URI and server index 65536",
            undefined,
            []
        ]
    ];
    for (const [name, value, description, expectHex, notes] of cases) {
        fx.add({
            kind: "expandednodeid",
            name,
            type: "ExpandedNodeId",
            description,
            encode: (s) => bt.encodeExpandedNodeId(value, s),
            decode: (s) => d.describeExpandedNodeId(bt.decodeExpandedNodeId(s)),
            value: d.describeExpandedNodeId(value),
            expectHex,
            notes
        });
    }
}

function addQualifiedNames(fx) {
    const cases = [
        ["objects", { namespaceIndex: 0, name: "Objects" }, "0:Objects", "0000070000004F626A65637473"],
        ["ns2", { namespaceIndex: 2, name: "Temperature" }, "2:Temperature", undefined],
        ["null_name", { namespaceIndex: 0, name: null }, "ns 0 with null name", "0000FFFFFFFF"],
        ["empty_name", { namespaceIndex: 3, name: "" }, "ns 3 with empty name", "030000000000"],
        ["utf8", { namespaceIndex: 65535, name: "Größe" }, "ns 65535 with UTF-8 name", undefined]
    ];
    for (const [name, init, description, expectHex] of cases) {
        const value = new QualifiedName(init);
        if (init.name === "") value.name = "";
        if (init.name === null) value.name = null;
        fx.add({
            kind: "qualifiedname",
            name,
            type: "QualifiedName",
            description,
            encode: (s) => encodeQualifiedName(value, s),
            decode: (s) => d.describeQualifiedName(decodeQualifiedName(s)),
            value: d.describeQualifiedName(value),
            expectHex,
            notes: init.name === "" ? ["travo decodes the empty name as the null String"] : undefined
        });
    }
}

function addLocalizedTexts(fx) {
    const cases = [
        ["en_hi", { locale: "en", text: "Hi" }, "locale en, text Hi (mask 0x03)", "0302000000656E020000004869"],
        ["text_only", { locale: null, text: "Pressure" }, "text only (mask 0x02)", undefined],
        ["locale_only", { locale: "de-DE", text: null }, "locale only (mask 0x01)", "0105000000 64652D4445"],
        ["none", { locale: null, text: null }, "neither locale nor text (mask 0x00)", "00"],
        ["empty_locale", { locale: "", text: "x" }, "empty locale counts as absent: mask 0x02", "020100000078"],
        ["utf8", { locale: "de-DE", text: "Größe °C" }, "UTF-8 text with locale", undefined]
    ];
    for (const [name, init, description, expectHex] of cases) {
        const value = new LocalizedText(init);
        fx.add({
            kind: "localizedtext",
            name,
            type: "LocalizedText",
            description,
            encode: (s) => encodeLocalizedText(value, s),
            decode: (s) => d.describeLocalizedText(decodeLocalizedText(s)),
            value: d.describeLocalizedText(value),
            expectHex
        });
    }
}

function build(fx) {
    addStrings(fx);
    addGuids(fx);
    addDateTimes(fx);
    addNodeIds(fx);
    addExpandedNodeIds(fx);
    addQualifiedNames(fx);
    addLocalizedTexts(fx);
}

module.exports = { build };
