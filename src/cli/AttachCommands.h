#pragma once

struct CliContext;

// The attachments of a node from the command line: attach ID FILE [--link], attachments ID,
// detach AID. A protected node's attachments need its password, as its document does.
namespace AttachCommands {

int Attach(CliContext& context);
int List(CliContext& context);
int Detach(CliContext& context);

}  // namespace AttachCommands
