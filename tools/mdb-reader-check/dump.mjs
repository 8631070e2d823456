// node dump.mjs ACCESS_FILE [PASSWORD]
// Prints every table of the file as mdb-reader reads it, one JSON object per
// line: {"table", "columns": [[name, type]], "rows": [[value...]], "errors"}.
// Values: null, numbers, strings, booleans; a Buffer as {"hex"}, a bigint as
// {"bigint"}, a Date as {"date": ISO text}. A column mdb-reader cannot read
// is left out of "rows" and named in "errors" with its message; a file or a
// table it cannot read at all is {"fatal": message} (with "table" for a table).
import MDBReader from "mdb-reader";
import { readFileSync } from "fs";

const [file, password] = process.argv.slice(2);

function encode(value) {
    if (value === null || value === undefined) return null;
    if (typeof value === "bigint") return { bigint: value.toString() };
    if (value instanceof Date) return { date: isNaN(value) ? "invalid" : value.toISOString() };
    if (Buffer.isBuffer(value)) return { hex: value.toString("hex") };
    if (Array.isArray(value)) return { list: value.map((v) => encode(v)) };
    if (typeof value === "object") {
        const out = {};
        for (const [k, v] of Object.entries(value)) out[k] = encode(v);
        return out;
    }
    return value;
}

function message(error) {
    return String((error && error.message) || error);
}

// A file or a table mdb-reader cannot read is told as {"fatal"}, with the
// table's name when it is one table, and the rest is still read.
let reader;
let names;
try {
    reader = new MDBReader(readFileSync(file), password ? { password } : undefined);
    names = reader.getTableNames();
} catch (error) {
    console.log(JSON.stringify({ fatal: message(error) }));
    process.exit(0);
}
for (const name of names) {
    try {
        const table = reader.getTable(name);
        const columns = table.getColumns().map((c) => [c.name, c.type]);
        const readable = [];
        const errors = {};
        for (const [column] of columns) {
            try {
                table.getData({ columns: [column] });
                readable.push(column);
            } catch (error) {
                errors[column] = message(error);
            }
        }
        const rows = table
            .getData({ columns: readable })
            .map((row) => columns.map(([column]) => (column in row ? encode(row[column]) : null)));
        console.log(JSON.stringify({ table: name, rowCount: table.rowCount, columns, rows, errors }));
    } catch (error) {
        console.log(JSON.stringify({ table: name, fatal: message(error) }));
    }
}
