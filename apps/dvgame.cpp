// dvgame: the door a BBS starts for one caller.
int main() { return 0; }
