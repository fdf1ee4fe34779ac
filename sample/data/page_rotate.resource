<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="page_rotate" type="scene_resource">
		<render_target name="rt">
			<object name="target"/>
		</render_target>
	</resource>
</resources>
