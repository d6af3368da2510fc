"use strict";
// Variants (every built-in type as a scalar, arrays, a matrix), DataValues with each
// combination of optional fields, and DiagnosticInfos with each field.

const { Variant, DataType, VariantArrayType, encodeVariant, decodeVariant } = require("node-opcua-variant");
const { DataValue, encodeDataValue, decodeDataValue } = require("node-opcua-data-value");
const { DiagnosticInfo, LocalizedText, QualifiedName, encodeDiagnosticInfo, decodeDiagnosticInfo } = require("node-opcua-data-model");
const { StatusCodes } = require("node-opcua-status-code");
const t = require("node-opcua-types");
const d = require("./describe");
const v = require("./values");

const S = VariantArrayType.Scalar;
const A = VariantArrayType.Array;
const M = VariantArrayType.Matrix;

function variant(dataType, arrayType, value, dimensions) {
    const opts = { dataType, arrayType, value };
    if (dimensions) opts.dimensions = dimensions;
    return new Variant(opts);
}

function euInformation() {
    return new t.EUInformation({
        namespaceUri: "http://www.opcfoundation.org/UA/units/un/cefact",
        unitId: 4408652,
        displayName: new LocalizedText({ locale: "en", text: "°C" }),
        description: new LocalizedText({ locale: "en", text: "degree Celsius" })
    });
}

function range(low, high) {
    return new t.Range({ low, high });
}

function nestedDataValue() {
    return new DataValue({
        value: variant(DataType.Double, S, 21.5),
        statusCode: StatusCodes.UncertainLastUsableValue,
        sourceTimestamp: v.T_SOURCE
    });
}

function scalarCases() {
    return [
        ["boolean_true", DataType.Boolean, true, "Boolean true", "0101"],
        ["boolean_false", DataType.Boolean, false, "Boolean false", "0100"],
        ["sbyte", DataType.SByte, -100, "SByte -100", "029C"],
        ["byte", DataType.Byte, 200, "Byte 200", "03C8"],
        ["int16", DataType.Int16, -12345, "Int16 -12345", "04C7CF"],
        ["uint16", DataType.UInt16, 258, "UInt16 258", "050201"],
        ["int32_minus2", DataType.Int32, -2, "Int32 -2", "06FEFFFFFF"],
        ["int32_max", DataType.Int32, 2147483647, "Int32 2147483647", "06FFFFFF7F"],
        ["uint32", DataType.UInt32, 4000000000, "UInt32 4000000000", "070028 6BEE"],
        ["int64", DataType.Int64, [0xfffffee0, 0x8e04fb35], "Int64 -1234567890123", undefined],
        ["uint64_max", DataType.UInt64, [0xffffffff, 0xffffffff], "UInt64 18446744073709551615", "09FFFFFFFFFFFFFFFF"],
        ["float", DataType.Float, 3.14159, "Float 3.14159 (as single precision)", undefined],
        ["float_inf", DataType.Float, -Infinity, "Float -Infinity", "0A000080FF"],
        ["double_one", DataType.Double, 1.0, "Double 1.0", "0B000000000000F03F"],
        ["double_small", DataType.Double, -2.5e-300, "Double -2.5e-300", undefined],
        ["double_nan", DataType.Double, NaN, "Double NaN (quiet NaN 0x7FF8000000000000)", "0B000000000000F87F"],
        ["string", DataType.String, "abc", "String abc", "0C03000000616263"],
        ["string_null", DataType.String, null, "null String", "0CFFFFFFFF"],
        ["string_empty", DataType.String, "", "empty String", "0C00000000"],
        ["string_utf8", DataType.String, "Grüße ✓", "UTF-8 String", undefined],
        ["datetime", DataType.DateTime, v.T_REQUEST, "DateTime 2024-05-17T09:30:15.123Z", undefined],
        ["guid", DataType.Guid, v.GUID_A, "Guid 72962B91-FA75-4AE6-8D28-B404DC7DAF63", "0E912B967275FAE64A8D28B404DC7DAF63"],
        ["bytestring", DataType.ByteString, Buffer.from("00017F80FF", "hex"), "ByteString 00 01 7F 80 FF", "0F05000000 00017F80FF"],
        ["bytestring_null", DataType.ByteString, null, "null ByteString", "0FFFFFFFFF"],
        ["xmlelement", DataType.XmlElement, "<a b=\"1\">text</a>", "XmlElement <a b=\"1\">text</a>", undefined],
        ["nodeid_two_byte", DataType.NodeId, v.numeric(0, 85), "NodeId ns=0;i=85 (two-byte)", "110055"],
        ["nodeid_four_byte", DataType.NodeId, v.numeric(5, 1025), "NodeId ns=5;i=1025 (four-byte)", "1101050104"],
        ["nodeid_numeric", DataType.NodeId, v.numeric(3, 70000), "NodeId ns=3;i=70000 (full numeric)", "1102030070110100"],
        ["nodeid_string", DataType.NodeId, v.str(2, "Demo.Static"), "NodeId ns=2;s=Demo.Static", undefined],
        ["nodeid_guid", DataType.NodeId, v.guid(1, v.GUID_A), "NodeId ns=1;g=72962B91-...", undefined],
        ["nodeid_opaque", DataType.NodeId, v.opaque(3, "DEADBEEF"), "NodeId ns=3;b=3q2+7w==", "110503000400000 0DEADBEEF"],
        ["expandednodeid_plain", DataType.ExpandedNodeId, v.expanded(v.numeric(0, 85)), "ExpandedNodeId i=85, no flags", "120055"],
        [
            "expandednodeid_uri",
            DataType.ExpandedNodeId,
            v.expanded(v.str(0, "Pump"), "urn:travo:pumps"),
            "ExpandedNodeId s=Pump with namespace URI",
            undefined
        ],
        [
            "expandednodeid_server",
            DataType.ExpandedNodeId,
            v.expanded(v.numeric(2, 5001), null, 3),
            "ExpandedNodeId ns=2;i=5001 with server index 3 (peer uses the full numeric form)",
            undefined
        ],
        ["statuscode_good", DataType.StatusCode, StatusCodes.Good, "StatusCode Good", "1300000000"],
        ["statuscode_bad", DataType.StatusCode, StatusCodes.BadNodeIdUnknown, "StatusCode BadNodeIdUnknown 0x80340000", "1300003480"],
        ["statuscode_uncertain", DataType.StatusCode, StatusCodes.UncertainLastUsableValue, "StatusCode UncertainLastUsableValue", undefined],
        ["qualifiedname", DataType.QualifiedName, new QualifiedName({ namespaceIndex: 2, name: "Temperature" }), "QualifiedName 2:Temperature", undefined],
        ["localizedtext_both", DataType.LocalizedText, new LocalizedText({ locale: "en", text: "Hi" }), "LocalizedText en/Hi (mask 3)", "150302000000656E020000004869"],
        ["localizedtext_text", DataType.LocalizedText, new LocalizedText({ text: "Hi" }), "LocalizedText text only (mask 2)", "15020200000 04869"],
        ["localizedtext_locale", DataType.LocalizedText, new LocalizedText({ locale: "en" }), "LocalizedText locale only (mask 1)", "150102000000656E"],
        ["localizedtext_none", DataType.LocalizedText, new LocalizedText({}), "LocalizedText with neither part (mask 0)", "1500"],
        ["extobj_euinformation", DataType.ExtensionObject, euInformation(), "ExtensionObject EUInformation (encoding id 889)", undefined],
        ["extobj_range", DataType.ExtensionObject, range(-10.5, 110.25), "ExtensionObject Range (encoding id 886)", undefined],
        ["extobj_null", DataType.ExtensionObject, null, "ExtensionObject with no body", "16000000"],
        ["datavalue", DataType.DataValue, nestedDataValue(), "DataValue inside a variant (travo refuses to encode this)", undefined],
        [
            "diagnosticinfo",
            DataType.DiagnosticInfo,
            new DiagnosticInfo({ symbolicId: 3, additionalInfo: "inner" }),
            "DiagnosticInfo inside a variant (travo refuses to encode this)",
            undefined
        ]
    ];
}

function arrayCases() {
    return [
        ["array_boolean", variant(DataType.Boolean, A, [true, false, true]), "Boolean[3]", "810300000001 0001"],
        ["array_byte", variant(DataType.Byte, A, new Uint8Array([1, 2])), "Byte[2] {1, 2}", "83020000000102"],
        ["array_int16", variant(DataType.Int16, A, new Int16Array([-1, 0, 32767])), "Int16[3]", undefined],
        ["array_uint32", variant(DataType.UInt32, A, new Uint32Array([0, 1, 4294967295])), "UInt32[3]", undefined],
        ["array_int64", variant(DataType.Int64, A, [[0, 1], [0xffffffff, 0xffffffff], [0x7fffffff, 0xffffffff]]), "Int64[3] {1, -1, max}", undefined],
        ["array_float", variant(DataType.Float, A, new Float32Array([0.5, -1.25, 1e10])), "Float[3]", undefined],
        ["array_double", variant(DataType.Double, A, new Float64Array([1.0, -0.125, 6.02214076e23, 5e-324])), "Double[4]", undefined],
        ["array_string", variant(DataType.String, A, ["alpha", null, "", "ü"]), "String[4] with a null and an empty element", undefined],
        ["array_datetime", variant(DataType.DateTime, A, [v.T_SOURCE, v.T_SERVER]), "DateTime[2]", undefined],
        ["array_guid", variant(DataType.Guid, A, [v.GUID_A, v.GUID_NULL]), "Guid[2]", undefined],
        ["array_bytestring", variant(DataType.ByteString, A, [Buffer.from("0102", "hex"), null, Buffer.alloc(0)]), "ByteString[3] with null and empty", undefined],
        [
            "array_nodeid",
            variant(DataType.NodeId, A, [v.numeric(0, 85), v.numeric(2, 5001), v.str(1, "a"), v.guid(3, v.GUID_B), v.opaque(4, "FF")]),
            "NodeId[5] in all forms",
            undefined
        ],
        [
            "array_statuscode",
            variant(DataType.StatusCode, A, [StatusCodes.Good, StatusCodes.BadNodeIdUnknown, StatusCodes.BadTypeMismatch]),
            "StatusCode[3]",
            undefined
        ],
        [
            "array_qualifiedname",
            variant(DataType.QualifiedName, A, [new QualifiedName({ namespaceIndex: 0, name: "Objects" }), new QualifiedName({ namespaceIndex: 3, name: "Pump" })]),
            "QualifiedName[2]",
            undefined
        ],
        [
            "array_localizedtext",
            variant(DataType.LocalizedText, A, [new LocalizedText({ locale: "en", text: "On" }), new LocalizedText({ text: "Off" }), new LocalizedText({})]),
            "LocalizedText[3] with masks 3, 2, 0",
            undefined
        ],
        ["array_extobj", variant(DataType.ExtensionObject, A, [range(0, 100), euInformation(), null]), "ExtensionObject[3]: Range, EUInformation, no body", undefined],
        [
            "array_variant",
            variant(DataType.Variant, A, [
                variant(DataType.Int32, S, 7),
                new Variant(),
                variant(DataType.String, S, "x"),
                variant(DataType.Double, A, new Float64Array([1.5, 2.5]))
            ]),
            "Variant[4]: Int32 7, empty variant, String x, Double[2]",
            undefined
        ],
        [
            "array_datavalue",
            variant(DataType.DataValue, A, [nestedDataValue(), new DataValue({ value: variant(DataType.Int32, S, 1) })]),
            "DataValue[2] inside a variant (travo refuses to encode this)",
            undefined
        ],
        [
            "matrix_int32_2x2",
            variant(DataType.Int32, M, new Int32Array([1, 2, 3, 4]), [2, 2]),
            "Int32 2x2 matrix with dimensions {2, 2}",
            "C604000000010000000200000003000000040000000200000002000000 02000000"
        ],
        [
            "matrix_double_2x3",
            variant(DataType.Double, M, new Float64Array([1, 2, 3, 4, 5, 6]), [2, 3]),
            "Double 2x3 matrix",
            undefined
        ],
        [
            "matrix_string_2x1x2",
            variant(DataType.String, M, ["a", "b", "c", "d"], [2, 1, 2]),
            "String 2x1x2 matrix (three dimensions)",
            undefined
        ],
        ["array_empty_int32", variant(DataType.Int32, A, new Int32Array([])), "empty Int32 array", "8600000000"],
        ["array_empty_string", variant(DataType.String, A, []), "empty String array", "8C00000000"],
        ["null", new Variant(), "empty (null) variant", "00"]
    ];
}

function addVariant(fx, name, value, description, expectHex) {
    const notes = [];
    if (value.dataType === DataType.DataValue || value.dataType === DataType.DiagnosticInfo) {
        notes.push("decode-only for travo: its encoder rejects DataValue and DiagnosticInfo as variant values");
    }
    if (value.dataType === DataType.ExpandedNodeId && value.value && value.value.serverIndex) {
        notes.push("the peer writes the full numeric form when a flag is set; travo keeps the compact form");
    }
    if (JSON.stringify(d.describeVariant(value)).includes('""')) {
        notes.push("travo decodes empty strings as null strings");
    }
    fx.add({
        kind: "variant",
        name,
        type: value.dataType === DataType.Null ? "Null" : DataType[value.dataType],
        description,
        encode: (s) => encodeVariant(value, s),
        decode: (s) => d.describeVariant(decodeVariant(s)),
        value: d.describeVariant(value),
        expectHex,
        notes
    });
}

function addVariants(fx) {
    for (const [name, dataType, value, description, expectHex] of scalarCases()) {
        addVariant(fx, name, variant(dataType, S, value), description, expectHex);
    }
    for (const [name, value, description, expectHex] of arrayCases()) {
        addVariant(fx, name, value, description, expectHex);
    }
}

function addDataValues(fx) {
    const int32 = (x) => variant(DataType.Int32, S, x);
    const cases = [
        ["empty", {}, "no field (mask 0x00)", "00"],
        ["value_only", { value: int32(7) }, "Int32 7 only (mask 0x01)", "010607000000"],
        ["status_only", { statusCode: StatusCodes.BadNodeIdUnknown }, "bad status only (mask 0x02)", "0200003480"],
        ["value_status", { value: variant(DataType.Double, S, 99.5), statusCode: StatusCodes.UncertainLastUsableValue }, "value and Uncertain status (mask 0x03)", undefined],
        ["source_ts", { value: int32(-1), sourceTimestamp: v.T_SOURCE }, "value and source timestamp (mask 0x05)", undefined],
        [
            "source_ts_ps",
            { value: int32(-1), sourceTimestamp: v.T_SOURCE, sourcePicoseconds: 12340 },
            "value, source timestamp, source picoseconds 1234 x 10 ps (mask 0x15)",
            undefined
        ],
        ["server_ts", { serverTimestamp: v.T_SERVER }, "server timestamp only (mask 0x08)", undefined],
        [
            "server_ts_ps",
            { value: variant(DataType.Boolean, S, true), serverTimestamp: v.T_SERVER, serverPicoseconds: 90000 },
            "value, server timestamp, server picoseconds 9000 x 10 ps (mask 0x29)",
            undefined
        ],
        [
            "value_both_ts",
            { value: variant(DataType.String, S, "running"), sourceTimestamp: v.T_SOURCE, serverTimestamp: v.T_SERVER },
            "value with source and server timestamps, as a Read returns it (mask 0x0D)",
            undefined
        ],
        [
            "all_fields",
            {
                value: variant(DataType.Float, A, new Float32Array([1.5, -2.25])),
                statusCode: StatusCodes.BadTypeMismatch,
                sourceTimestamp: v.T_SOURCE,
                sourcePicoseconds: 55550,
                serverTimestamp: v.T_SERVER,
                serverPicoseconds: 10
            },
            "every field (mask 0x3F); wire order value, status, source ts, source ps, server ts, server ps",
            undefined
        ],
        [
            "sub_tick_timestamps",
            {
                value: int32(42),
                sourceTimestamp: v.T_SOURCE,
                sourcePicoseconds: 123456780,
                serverTimestamp: v.T_SERVER,
                serverPicoseconds: 100000
            },
            "picoseconds above 100 ns move into the ticks; server ps of exactly 100 ns leaves mask bit 0x20 clear",
            undefined
        ]
    ];
    for (const [name, init, description, expectHex] of cases) {
        const value = new DataValue(init);
        fx.add({
            kind: "datavalue",
            name,
            type: "DataValue",
            description,
            encode: (s) => encodeDataValue(value, s),
            decode: (s) => d.describeDataValue(decodeDataValue(s)),
            value: d.describeDataValue(value),
            expectHex
        });
    }
}

function addDiagnosticInfos(fx) {
    const cases = [
        ["empty", {}, "no field (mask 0x00)", "00"],
        ["symbolic_id", { symbolicId: 5 }, "SymbolicId 5 (mask 0x01)", "0105000000"],
        ["namespace_uri", { namespaceURI: 2 }, "NamespaceUri 2 (mask 0x02)", "0202000000"],
        ["localized_text", { localizedText: 3 }, "LocalizedText 3 (mask 0x04)", "0403000000"],
        ["locale", { locale: 4 }, "Locale 4 (mask 0x08)", "0804000000"],
        [
            "localized_text_and_locale",
            { localizedText: 3, locale: 4 },
            "LocalizedText 3 and Locale 4 (mask 0x0C): the peer writes Locale first",
            "0C0400000003000000"
        ],
        ["additional_info", { additionalInfo: "disk full" }, "AdditionalInfo (mask 0x10)", undefined],
        ["inner_status", { innerStatusCode: StatusCodes.BadOutOfMemory }, "InnerStatusCode BadOutOfMemory (mask 0x20)", "2000000380"],
        ["inner_empty", { innerDiagnosticInfo: new DiagnosticInfo({}) }, "inner DiagnosticInfo without fields (mask 0x40)", "4000"],
        ["info_x_inner_empty", { additionalInfo: "x", innerDiagnosticInfo: new DiagnosticInfo({}) }, "AdditionalInfo x and an empty inner (mask 0x50)", "50010000007800"],
        [
            "all_fields_nested",
            {
                symbolicId: 1,
                namespaceURI: 0,
                locale: 2,
                localizedText: 3,
                additionalInfo: "outer",
                innerStatusCode: StatusCodes.BadNodeIdUnknown,
                innerDiagnosticInfo: new DiagnosticInfo({
                    symbolicId: 4,
                    additionalInfo: "middle",
                    innerStatusCode: StatusCodes.BadTypeMismatch,
                    innerDiagnosticInfo: new DiagnosticInfo({ namespaceURI: 5, localizedText: 6 })
                })
            },
            "every field (mask 0x7F) with two levels of inner DiagnosticInfo",
            undefined
        ]
    ];
    for (const [name, init, description, expectHex] of cases) {
        const value = new DiagnosticInfo(init);
        const notes = [];
        if (init.locale !== undefined && init.localizedText !== undefined) {
            notes.push("both Locale and LocalizedText are present: the peer writes Locale (0x08) before LocalizedText (0x04)");
        }
        fx.add({
            kind: "diagnosticinfo",
            name,
            type: "DiagnosticInfo",
            description,
            encode: (s) => encodeDiagnosticInfo(value, s),
            decode: (s) => d.describeDiagnosticInfo(decodeDiagnosticInfo(s)),
            value: d.describeDiagnosticInfo(value),
            expectHex,
            notes
        });
    }
}

function build(fx) {
    addVariants(fx);
    addDataValues(fx);
    addDiagnosticInfos(fx);
}

module.exports = { build, euInformation, range };
