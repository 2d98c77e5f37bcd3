// The workbench's routes: the JSON of the tarvek command, its plots, and
// the pages that show them.
#pragma once
#include <httplib.h>

#include "service/archive_image.h"
#include "service/service_error.h"
#include "workbench/access_token.h"
#include "workbench/command_bridge.h"

namespace tvk::workbench {

void AddApiRoutes(httplib::Server& server, const CommandBridge& bridge);
// The drivers of the archive at `place`: listed, shown, saved, deleted,
// imported and exported, each the service's report in the command's
// encoding.
void AddDriverRoutes(httplib::Server& server, const service::ArchivePlace& place);
// The trade of the printed address's one-time key for the access token.
void AddSessionRoute(httplib::Server& server, KeyExchange& key);
// The pages, their styles and scripts, from the program itself.
void AddPageRoutes(httplib::Server& server);

// An answer of the API: the command's output as it is, or its message as
// {"error": ...} with the status that fits the outcome.
void SendAnswer(httplib::Response& res, const Answer& a, const char* content_type);
void SendError(httplib::Response& res, int status, const std::string& message);
// A service's error with the status of its kind.
void SendError(httplib::Response& res, const service::ServiceError& error);

}  // namespace tvk::workbench
