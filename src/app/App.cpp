// The dressup binary's window and script runner.
