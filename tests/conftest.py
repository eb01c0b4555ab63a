# The fixtures of every Python suite: tests/pylib/suite_fixtures.py.
pytest_plugins = ["suite_fixtures"]
