// The workbench's routes: the JSON of the tarvek command, its plots, and
// the pages that show them.
#pragma once
#include <httplib.h>

#include "workbench/access_token.h"
#include "workbench/command_bridge.h"
#include "workbench/design_desk.h"

namespace tvk::workbench {

void AddApiRoutes(httplib::Server& server, const CommandBridge& bridge);
// The designs, their curves, saved inputs and graphs, and the overlay.
void AddDesignRoutes(httplib::Server& server, const DesignDesk& desk);
// The trade of the printed address's one-time key for the access token.
void AddSessionRoute(httplib::Server& server, KeyExchange& key);
// The pages, their styles and scripts, from the program itself.
void AddPageRoutes(httplib::Server& server);

// An answer of the API: the command's output as it is, or its message as
// {"error": ...} with the status that fits the outcome.
void SendAnswer(httplib::Response& res, const Answer& a, const char* content_type);
void SendError(httplib::Response& res, int status, const std::string& message);
// A service's failure: the status of its kind, {"error": REASON, "input":
// NAME} (no "input" when none is concerned).
void SendServiceError(httplib::Response& res, const service::ServiceError& e);

// The parameters of the address alone: the library would add those of a
// form-encoded body, which a design's inputs never are.  False, with the
// refusal sent, when one holds a control character.
bool AddressInputs(const httplib::Request& req, httplib::Response& res, DesignInputs& inputs);
// A route that reads only flags from its address refuses the same.
bool PlainAddress(const httplib::Request& req, httplib::Response& res);

}  // namespace tvk::workbench
