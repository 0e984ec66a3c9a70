#pragma once

class StandinServer;

// Adds every subsystem's module (seed data and routes) to the server. Each
// subsystem that lands adds one line in standin_modules.cpp.
void installStandinModules(StandinServer& server);
