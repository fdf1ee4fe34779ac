<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="l02_lighthouse_base" type="scene_resource">
		<geometry name="background" model="l02_lighthouse_back" ignore="true" local="1 0 0 0 1 0 0 0 1 0 0 100"/>
		<geometry name="door" model="l02_door" tooltip="true" local="1 0 0 0 1 0 0 0 1 464 160 0"/>
	</resource>
</resources>
