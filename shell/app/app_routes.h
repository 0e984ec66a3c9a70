#pragma once

class RouteTable;

// The full-screen routes of the application, in their fixed order.
RouteTable buildAppRouteTable();
