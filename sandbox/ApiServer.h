#pragma once

#include "ApiRouteTable.h"

#include <memory>

class TokenStore;

// The application server: checks the bearer token a route asks for and hands the call
// to the route. Unknown paths, wrong methods and refused tokens answer with an
// application error body.
class ApiServer
{
public:
    ApiServer(TokenStore &tokens) : m_tokens(tokens) {}

    ApiRouteTable &routes() { return m_routes; }
    SandboxReply handle(const SandboxRequest &request);

private:
    TokenStore &m_tokens;
    ApiRouteTable m_routes;
};
