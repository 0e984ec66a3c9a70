#pragma once

class StandinServer;

// Adds every feature's module (seed data and routes) to the server: one line
// a feature in standin_modules.cpp.
void installStandinModules(StandinServer& server);
