"""Validates every shipped scene under CONTENT against the schema WARDROUNDS prints, and checks
that the schema rejects what the loader rejects (a misspelt field, an unknown operation), so a
schema that accepts everything cannot pass.

usage: validate_scenes.py WARDROUNDS CONTENT
"""
import json
import pathlib
import subprocess
import sys

import jsonschema
import yaml


def main():
    wardrounds, content = sys.argv[1], pathlib.Path(sys.argv[2])
    schema = json.loads(subprocess.run([wardrounds, "schema"], check=True, capture_output=True, text=True).stdout)
    validator = jsonschema.Draft202012Validator(schema)
    validator.check_schema(schema)
    failures = []
    files = sorted(content.glob("scenes/**/*.yaml")) + sorted(content.glob("assets/prefabs/**/*.yaml"))
    if not files:
        failures.append(f"no scenes found under {content}")
    for path in files:
        for error in validator.iter_errors(yaml.safe_load(path.read_text())):
            failures.append(f"{path}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
    rejected = {
        "misspelt field": "objects:\n  - name: A\n    components: [Text: {fontSiz: 3}]\n",
        "unknown operation": "objects:\n  - name: A\n    components:\n"
        "      - Button: {onClick: [{target: A, call: Text.Explode}]}\n",
        "enum value": "objects:\n  - name: A\n    components: [Tween: {property: Alpah}]\n",
        "short vector": "objects:\n  - name: A\n    transform: {position: [1, 2]}\n",
    }
    for what, text in rejected.items():
        if validator.is_valid(yaml.safe_load(text)):
            failures.append(f"the schema accepts a {what}")
    for failure in failures:
        print(failure)
    print(f"{len(files)} files checked, {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
