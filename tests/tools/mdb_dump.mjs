// Prints a database as JSON, read with mdb-reader: {"tables": [user table names],
// "table": {"name", "columns": [{"name", "type", "size"}], "rows": [[value, ...]]}} for the table
// named on the command line. NULL stays null and the empty text stays "".
// Usage: node mdb_dump.mjs FILE [TABLE]
import { readFileSync } from "node:fs";
import MDBReader from "mdb-reader";

const [file, tableName] = process.argv.slice(2);
if (!file) {
    process.stderr.write("usage: node mdb_dump.mjs FILE [TABLE]\n");
    process.exit(2);
}

const reader = new MDBReader(readFileSync(file));
const result = { tables: reader.getTableNames() };
if (tableName !== undefined) {
    const table = reader.getTable(tableName);
    const columns = table.getColumns();
    result.table = {
        name: table.name,
        rowCount: table.rowCount,
        columns: columns.map((column) => ({ name: column.name, type: column.type, size: column.size })),
        rows: table.getData().map((row) => columns.map((column) => row[column.name])),
    };
}
process.stdout.write(JSON.stringify(result) + "\n");
