"use strict";
// Writes byte-exact fixtures of the OPC UA binary encoding, produced by the node-opcua
// encoders, into fixtures/ next to this file, with a manifest and one JSON file per
// fixture that describes the encoded value. Run: npm ci && node generate_fixtures.js

const path = require("path");
const { FixtureSet } = require("./lib/fixture_set");

const builders = [
    require("./lib/builtin_fixtures"),
    require("./lib/variant_fixtures"),
    require("./lib/extobj_fixtures"),
    require("./lib/request_fixtures"),
    require("./lib/response_fixtures")
];

function main() {
    const fx = new FixtureSet();
    for (const builder of builders) {
        builder.build(fx);
    }
    const dir = path.join(__dirname, "fixtures");
    fx.write(dir);
    const kinds = [...new Set(fx.items.map((i) => i.kind))];
    const summary = kinds.map((k) => `${k}=${fx.count(k)}`).join(" ");
    process.stdout.write(`wrote ${fx.items.length} fixtures to ${dir}: ${summary}\n`);
}

main();
