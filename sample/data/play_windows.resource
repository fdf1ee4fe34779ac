<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="location_loader" type="scene_resource">
		<geometry name="veil" model="l01_crate_back" local="1 0 0 0 1 0 0 0 1 192 144 -10"/>
	</resource>
</resources>
