// dvconfig: the sysop's console utility for the game files.
int main() { return 0; }
