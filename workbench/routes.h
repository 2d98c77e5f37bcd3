// The workbench's routes: the JSON of the tarvek command, its plots, and
// the pages that show them.
#pragma once
#include <httplib.h>

#include "service/archive_image.h"
#include "service/service_error.h"
#include "workbench/access_token.h"
#include "workbench/design_desk.h"

namespace tvk::workbench {

// The drivers of the archive at `place`: listed, shown, saved, deleted,
// imported and exported, each the service's report in the command's
// encoding.
void AddDriverRoutes(httplib::Server& server, const service::ArchivePlace& place, const DesignDesk& desk);
// The designs, their curves, saved inputs and graphs, and the overlay.
void AddDesignRoutes(httplib::Server& server, const DesignDesk& desk);
// The trade of the printed address's one-time key for the access token.
void AddSessionRoute(httplib::Server& server, KeyExchange& key);
// The pages, their styles and scripts, from the program itself.
void AddPageRoutes(httplib::Server& server);

// A refusal made by the workbench itself, as {"error": MESSAGE}.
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
