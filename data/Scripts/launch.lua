-- Starts the game from the run folder once the machine's graphics are found new enough.
LaunchApp("Quorvane")
