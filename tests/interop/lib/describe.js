"use strict";
// Turns peer values into plain JSON that says what is on the wire, in decoded form, so
// that a C++ test can rebuild the value and compare field by field:
//   - Int64/UInt64 and DateTime ticks as decimal strings (JSON numbers lose precision);
//   - Float as the exact single-precision value; NaN and infinities as strings;
//   - ByteString as {"hex": "..."} (null for the null ByteString);
//   - NodeId as {"ns", "type": "i"|"s"|"g"|"b", "id"} ("b" ids in hex);
//   - StatusCode as "0x%08X";
//   - DateTime as {"ticks": "<100 ns since 1601-01-01>", "iso": "..."};
//   - optional parts (DataValue, DiagnosticInfo, LocalizedText) only when the mask
//     announces them, with the mask itself; picoseconds in wire units (10 ps);
//   - enumerations as their Int32 value; arrays as JSON arrays, null for a null array
//     (length -1 on the wire);
//   - ExtensionObject as null (no body) or {"encodingId", "type", "body"}.

const { DataType, VariantArrayType } = require("node-opcua-variant");
const { NodeIdType } = require("node-opcua-nodeid");
const { bn_dateToHundredNanoSecondFrom1601 } = require("node-opcua-date-time");
const { StatusCodes } = require("node-opcua-status-code");

function hex(buffer) {
    return Buffer.from(buffer).toString("hex").toUpperCase();
}

function int64Text(value, signed) {
    let big;
    if (Array.isArray(value)) {
        big = (BigInt(value[0] >>> 0) << 32n) | BigInt(value[1] >>> 0);
    } else if (typeof value === "bigint") {
        big = value;
    } else {
        big = BigInt(value || 0);
    }
    return (signed ? BigInt.asIntN(64, big) : BigInt.asUintN(64, big)).toString();
}

function floatValue(value, single) {
    const v = single ? Math.fround(value) : value;
    if (Number.isNaN(v)) return "NaN";
    if (v === Infinity) return "Infinity";
    if (v === -Infinity) return "-Infinity";
    if (Object.is(v, -0)) return "-0";
    return v;
}

function ticksText(date, picoseconds) {
    if (!date) {
        return "0";
    }
    const [hi, lo] = bn_dateToHundredNanoSecondFrom1601(date, picoseconds);
    return int64Text([hi, lo], true);
}

function describeDateTime(date, picoseconds) {
    return { ticks: ticksText(date, picoseconds), iso: date ? date.toISOString() : null };
}

function describeStatusCode(sc) {
    const value = sc === null || sc === undefined ? 0 : typeof sc === "number" ? sc : sc.value;
    return "0x" + (value >>> 0).toString(16).toUpperCase().padStart(8, "0");
}

const ID_TYPE = {
    [NodeIdType.NUMERIC]: "i",
    [NodeIdType.STRING]: "s",
    [NodeIdType.GUID]: "g",
    [NodeIdType.BYTESTRING]: "b"
};

function describeNodeId(nodeId) {
    if (!nodeId) {
        return { ns: 0, type: "i", id: 0 };
    }
    const type = ID_TYPE[nodeId.identifierType];
    let id = nodeId.value;
    if (type === "b") id = id === null ? null : hex(id);
    if (type === "g") id = String(id).toUpperCase();
    return { ns: nodeId.namespace, type, id };
}

function describeExpandedNodeId(nodeId) {
    const out = describeNodeId(nodeId);
    out.namespaceUri = (nodeId && nodeId.namespaceUri) || null;
    out.serverIndex = (nodeId && nodeId.serverIndex) || 0;
    return out;
}

function describeQualifiedName(qn) {
    return { ns: qn ? qn.namespaceIndex : 0, name: qn ? qn.name : null };
}

function describeLocalizedText(lt) {
    const locale = lt && lt.locale ? lt.locale : null;
    const text = lt && lt.text ? lt.text : null;
    return { mask: (locale ? 0x01 : 0) | (text ? 0x02 : 0), locale, text };
}

function describeByteString(buf) {
    return buf === null || buf === undefined ? null : { hex: hex(buf) };
}

function describeExtensionObject(obj) {
    if (!obj) {
        return null;
    }
    const enc = obj.schema.encodingDefaultBinary;
    return { encodingId: enc.value, encodingNs: enc.namespace, type: obj.schema.name, body: describeStructure(obj) };
}

function describeDataValue(dv) {
    const out = { mask: 0 };
    if (!dv) {
        return out;
    }
    if (dv.value && dv.value.dataType !== DataType.Null) {
        out.mask |= 0x01;
        out.value = describeVariant(dv.value);
    }
    if (dv.statusCode && dv.statusCode.value !== 0) {
        out.mask |= 0x02;
        out.statusCode = describeStatusCode(dv.statusCode);
    }
    if (dv.sourceTimestamp) {
        out.mask |= 0x04;
        out.sourceTimestamp = describeDateTime(dv.sourceTimestamp, dv.sourcePicoseconds);
    }
    if (dv.sourcePicoseconds && dv.sourcePicoseconds % 100000) {
        out.mask |= 0x10;
        out.sourcePicoseconds = Math.floor((dv.sourcePicoseconds % 100000) / 10);
    }
    if (dv.serverTimestamp) {
        out.mask |= 0x08;
        out.serverTimestamp = describeDateTime(dv.serverTimestamp, dv.serverPicoseconds);
    }
    if (dv.serverPicoseconds && dv.serverPicoseconds % 100000) {
        out.mask |= 0x20;
        out.serverPicoseconds = Math.floor((dv.serverPicoseconds % 100000) / 10);
    }
    return out;
}

// Keys in the order the peer writes the fields.
function describeDiagnosticInfo(di) {
    const out = { mask: 0 };
    if (!di) {
        return out;
    }
    if (di.symbolicId >= 0) {
        out.mask |= 0x01;
        out.symbolicId = di.symbolicId;
    }
    if (di.namespaceURI >= 0) {
        out.mask |= 0x02;
        out.namespaceUri = di.namespaceURI;
    }
    if (di.locale >= 0) {
        out.mask |= 0x08;
        out.locale = di.locale;
    }
    if (di.localizedText >= 0) {
        out.mask |= 0x04;
        out.localizedText = di.localizedText;
    }
    if (di.additionalInfo) {
        out.mask |= 0x10;
        out.additionalInfo = di.additionalInfo;
    }
    if (di.innerStatusCode && di.innerStatusCode !== StatusCodes.Good && di.innerStatusCode.value !== 0) {
        out.mask |= 0x20;
        out.innerStatusCode = describeStatusCode(di.innerStatusCode);
    }
    if (di.innerDiagnosticInfo) {
        out.mask |= 0x40;
        out.innerDiagnosticInfo = describeDiagnosticInfo(di.innerDiagnosticInfo);
    }
    return out;
}

function describeBuiltin(dataType, v) {
    switch (dataType) {
        case DataType.Null:
            return null;
        case DataType.Boolean:
            return !!v;
        case DataType.SByte:
        case DataType.Byte:
        case DataType.Int16:
        case DataType.UInt16:
        case DataType.Int32:
        case DataType.UInt32:
            return v;
        case DataType.Int64:
            return int64Text(v, true);
        case DataType.UInt64:
            return int64Text(v, false);
        case DataType.Float:
            return floatValue(v, true);
        case DataType.Double:
            return floatValue(v, false);
        case DataType.String:
        case DataType.XmlElement:
            return v === undefined ? null : v;
        case DataType.DateTime:
            return describeDateTime(v, v ? v.picoseconds : 0);
        case DataType.Guid:
            return v === null || v === undefined ? null : String(v).toUpperCase();
        case DataType.ByteString:
            return describeByteString(v);
        case DataType.NodeId:
            return describeNodeId(v);
        case DataType.ExpandedNodeId:
            return describeExpandedNodeId(v);
        case DataType.StatusCode:
            return describeStatusCode(v);
        case DataType.QualifiedName:
            return describeQualifiedName(v);
        case DataType.LocalizedText:
            return describeLocalizedText(v);
        case DataType.ExtensionObject:
            return describeExtensionObject(v);
        case DataType.DataValue:
            return describeDataValue(v);
        case DataType.Variant:
            return describeVariant(v);
        case DataType.DiagnosticInfo:
            return describeDiagnosticInfo(v);
        default:
            throw new Error(`describeBuiltin: no rule for data type ${dataType}`);
    }
}

function describeVariant(variant) {
    if (!variant || variant.dataType === DataType.Null) {
        return { type: "Null", typeId: 0 };
    }
    const out = { type: DataType[variant.dataType], typeId: variant.dataType };
    if (variant.arrayType === VariantArrayType.Scalar) {
        out.arrayType = "Scalar";
        out.value = describeBuiltin(variant.dataType, variant.value);
        return out;
    }
    out.arrayType = variant.arrayType === VariantArrayType.Matrix ? "Matrix" : "Array";
    out.value = variant.value === null ? null : Array.from(variant.value, (e) => describeBuiltin(variant.dataType, e));
    if (variant.arrayType === VariantArrayType.Matrix && variant.dimensions) {
        out.dimensions = Array.from(variant.dimensions);
    }
    return out;
}

function fieldDataType(fieldType) {
    if (fieldType === "NumericRange") {
        return DataType.String;
    }
    const dt = DataType[fieldType];
    if (dt === undefined) {
        throw new Error(`no built-in type for field type ${fieldType}`);
    }
    return dt;
}

function describeField(field, v) {
    if (field.category === "enumeration") {
        return typeof v === "number" ? v : v.value;
    }
    if (field.category === "complex") {
        return describeStructure(v);
    }
    if (field.fieldType === "NumericRange") {
        return v && v.type !== 0 ? v.toEncodeableString() : null;
    }
    return describeBuiltin(fieldDataType(field.fieldType), v);
}

function schemaChain(schema) {
    const chain = [];
    for (let s = schema; s; s = s.getBaseSchema()) {
        chain.unshift(s);
    }
    return chain;
}

// A structure body: every field of the base types first, then the type's own.
function describeStructure(obj) {
    const out = {};
    for (const schema of schemaChain(obj.schema)) {
        for (const field of schema.fields) {
            if (field.switchBit !== undefined || field.switchValue !== undefined) {
                throw new Error(`${schema.name}.${field.name}: optional fields are not described`);
            }
            const v = obj[field.name];
            if (field.isArray) {
                out[field.name] = v === null || v === undefined ? null : Array.from(v, (e) => describeField(field, e));
            } else {
                out[field.name] = describeField(field, v);
            }
        }
    }
    return out;
}

function describeMessage(msg) {
    const enc = msg.schema.encodingDefaultBinary;
    return { encodingId: enc.value, type: msg.schema.name, body: describeStructure(msg) };
}

module.exports = {
    describeBuiltin,
    describeVariant,
    describeDataValue,
    describeDiagnosticInfo,
    describeNodeId,
    describeExpandedNodeId,
    describeQualifiedName,
    describeLocalizedText,
    describeDateTime,
    describeExtensionObject,
    describeStructure,
    describeMessage,
    describeStatusCode,
    ticksText
};
