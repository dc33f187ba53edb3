"""What every test of the suite shares: waits on conditions, the session a
test runs in, the program under test, and looks at screenshots."""
