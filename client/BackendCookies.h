#pragma once

class AppContext;

// Forgets the cookies the authorization server's host keeps in the app's one cookie
// jar, so that the server sees a client that is not logged in: before a sign-in, and at
// sign-out. Both schemes: an https server keeps its session in a Secure cookie, which the
// jar hands out for https addresses only.
void clearBackendCookies(AppContext &context);
