"""Every CTest test carries a label of its kind (unit, soak, e2e, ...), so that
`ctest -L KIND` and `ctest -LE KIND` select what they say; a test may be of two
kinds (the page's scripts tested under Node are unit tests of the page) and
carry other labels besides (the browser it runs in)."""
import argparse
import json
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--ctest", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--kinds", nargs="+", required=True)
    args = parser.parse_args()
    listing = subprocess.run([args.ctest, "--test-dir", args.build_dir, "--show-only=json-v1"],
                             capture_output=True, text=True, check=True)
    tests = json.loads(listing.stdout)["tests"]
    kinds = set(args.kinds)
    wrong = []
    for test in tests:
        labels = []
        for prop in test.get("properties", []):
            if prop["name"] == "LABELS":
                labels = prop["value"]
        own = [label for label in labels if label in kinds]
        if not own:
            wrong.append(f"{test['name']}: labels {labels or 'none'}")
    if not tests:
        print("test_labels: ctest lists no tests", file=sys.stderr)
        return 1
    if wrong:
        print(f"test_labels: {len(wrong)} of {len(tests)} tests lack a kind of "
              f"{sorted(kinds)}:", file=sys.stderr)
        for line in wrong[:40]:
            print("  " + line, file=sys.stderr)
        return 1
    print(f"test_labels: each of the {len(tests)} tests has its kind")
    return 0


if __name__ == "__main__":
    sys.exit(main())
