"use strict";
// Collects fixtures in a fixed order, checks each against the peer's own decoder and
// writes the .bin/.json pairs plus the manifest. Everything is deterministic: no clock,
// no randomness, no dependence on directory listing order.

const fs = require("fs");
const path = require("path");
const { BinaryStream } = require("node-opcua-binary-stream");

const KINDS = new Set([
    "variant",
    "datavalue",
    "diagnosticinfo",
    "nodeid",
    "expandednodeid",
    "qualifiedname",
    "localizedtext",
    "string",
    "guid",
    "datetime",
    "extobj",
    "request",
    "response"
]);

const NAME_RE = /^[a-z0-9_]+$/;

function encodeToBuffer(encodeFn) {
    const stream = BinaryStream.createGrowable(1024, 1 << 24);
    encodeFn(stream);
    return Buffer.from(stream.buffer.subarray(0, stream.length));
}

function stableJson(value) {
    return JSON.stringify(value, null, 2) + "\n";
}

class FixtureSet {
    constructor() {
        this.items = [];
        this.files = new Set();
    }

    // fixture: { kind, name, type, description, encode(stream), value (plain JSON object),
    //         decode(stream) -> plain JSON object (optional), notes (optional array) }
    add(fixture) {
        const { kind, name, type, description } = fixture;
        if (!KINDS.has(kind)) {
            throw new Error(`unknown fixture kind ${kind}`);
        }
        if (!NAME_RE.test(name)) {
            throw new Error(`bad fixture name ${name}`);
        }
        if (/[\t\n]/.test(description) || /[\t\n]/.test(type)) {
            throw new Error(`tab or newline in manifest text of ${name}`);
        }
        const file = `${kind}_${name}.bin`;
        if (this.files.has(file)) {
            throw new Error(`duplicate fixture ${file}`);
        }
        this.files.add(file);

        const bytes = encodeToBuffer(fixture.encode);
        if (fixture.expectHex !== undefined && bytes.toString("hex") !== fixture.expectHex.replace(/\s+/g, "").toLowerCase()) {
            throw new Error(`${file}: peer wrote ${bytes.toString("hex")}, expected ${fixture.expectHex}`);
        }
        if (fixture.decode) {
            this._checkRoundTrip(file, bytes, fixture);
        }

        const json = { kind, type, description };
        if (fixture.notes && fixture.notes.length > 0) {
            json.notes = fixture.notes;
        }
        json.size = bytes.length;
        json.value = fixture.value;
        this.items.push({ file, kind, type, description, bytes, json });
    }

    // The peer must read back exactly what it wrote: the decoded value describes the same
    // as the source, and nothing is left over.
    _checkRoundTrip(file, bytes, fixture) {
        const stream = new BinaryStream(Buffer.from(bytes));
        const decoded = fixture.decode(stream);
        if (stream.length !== bytes.length) {
            throw new Error(`${file}: peer decoder consumed ${stream.length} of ${bytes.length} bytes`);
        }
        const a = JSON.stringify(fixture.value);
        const b = JSON.stringify(decoded);
        if (a !== b) {
            throw new Error(`${file}: description of the decoded value differs\n source : ${a}\n decoded: ${b}`);
        }
    }

    count(kind) {
        return this.items.filter((i) => i.kind === kind).length;
    }

    write(dir) {
        fs.mkdirSync(dir, { recursive: true });
        for (const entry of fs.readdirSync(dir)) {
            if (entry.endsWith(".bin") || entry.endsWith(".json") || entry === "manifest.tsv") {
                fs.unlinkSync(path.join(dir, entry));
            }
        }
        const lines = ["file\tkind\ttype\tdescription"];
        for (const item of this.items) {
            fs.writeFileSync(path.join(dir, item.file), item.bytes);
            fs.writeFileSync(path.join(dir, item.file.replace(/\.bin$/, ".json")), stableJson(item.json));
            lines.push([item.file, item.kind, item.type, item.description].join("\t"));
        }
        fs.writeFileSync(path.join(dir, "manifest.tsv"), lines.join("\n") + "\n");
    }
}

module.exports = { FixtureSet, encodeToBuffer };
