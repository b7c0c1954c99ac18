#pragma once

struct CliContext;

// Folder import and document export from the command line.
namespace TransferCommands {

// import DIR [--types all|txt|rtf|html|doc] [--under ID]: the folder tree as a new branch, as
// the window's Import From Folder makes it; prints the branch's ID and what was imported.
int Import(CliContext& context);
// export ID FILE [--format rtf|txt|doc|htm]: node ID's document written to FILE as it is
// named (no extension appended); the format defaults to FILE's extension. FILE "-" is standard
// output; standard output, a pipe or a terminal is written as a stream (RTF unless --format or
// its name says otherwise, a web page with its pictures inside).
int Export(CliContext& context);

}  // namespace TransferCommands
